// libFuzzer entry point over demo playback: each input becomes a demo file
// (demo_play_input.h says how), which the session reads through its host and
// plays to the game's input reads, frame by frame, until it ends the play.
//
// Start ends the process for a demo it refuses, so only a file that decodes
// to frames is handed to it; the decoder's refusals are reached all the same.
// The frames are played as the game plays them: the keyboard's state, then
// the mouse's, each read again after an acquisition when the device was lost,
// and one draw made from what was read. The read buffers start unwritten on
// every read, so a state the session claims but does not copy is seen by
// valgrind (tests/platform/common/demo) and by the digest check.
//
// The target checks what the session promises: every call is answered during
// playback; the play ends with WM_QUIT and one line, with status 0 only
// after the last frame; past the end the devices answer as lost; srand is
// given the demo's seed.
#include "demo/demo_session.h"
#include "demo_play_input.h"

#include <dinput.h>
#include <fcntl.h>
#include <unistd.h>
#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::demo::Demo;
using platform::demo::InputCall;
using platform::demo::InputDevice;

// Beyond this many frames a play is left unfinished: in sync this long, it
// has shown what it can.
constexpr size_t kMaxFramesPlayed = 1 << 14;

std::string g_path;
size_t g_lines = 0;
std::string g_lastLine;

const char* Lookup(const char* name)
{
    return std::strcmp(name, platform::settings::kDemoPlay.name) == 0 ? g_path.c_str() : nullptr;
}

void KeepLine(const char* line)
{
    ++g_lines;
    g_lastLine = line;
}

void RemoveFile()
{
    unlink(g_path.c_str());
}

// The file the session reads, private to this process, made on first use.
bool WriteDemoFile(const std::vector<uint8_t>& file)
{
    if (g_path.empty()) {
        const char* folder = std::getenv("TMPDIR");
        std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/fuzz_demo_play.XXXXXX";
        const int fd = mkstemp(&pattern[0]);
        if (fd < 0) {
            std::perror("fuzz_demo_play: mkstemp");
            std::abort();
        }
        close(fd);
        g_path = pattern;
        std::atexit(RemoveFile);
    }
    const int fd = open(g_path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < file.size()) {
        const ssize_t n = write(fd, file.data() + done, file.size() - done);
        if (n <= 0) {
            close(fd);
            return false;
        }
        done += size_t(n);
    }
    return close(fd) == 0;
}

void FixChecksum(std::vector<uint8_t>& file)
{
    uint32_t crc = platform::demo::Crc32(0, file.data(), 28);
    crc = platform::demo::Crc32(crc, file.data() + 32, file.size() - 32);
    demo_play::PutU32(file.data() + 28, crc);
}

// A valid header for `records`, packed behind it.
bool PackRecords(uint32_t frames, const std::vector<uint8_t>& records, std::vector<uint8_t>& file)
{
    uLongf packedSize = compressBound(uLong(records.size()));
    file.assign(32 + packedSize, 0);
    if (compress2(file.data() + 32, &packedSize, records.data(), uLong(records.size()), 1) != Z_OK)
        return false;
    file.resize(32 + packedSize);
    std::memcpy(file.data(), "VLDRDEMO", 8);
    demo_play::PutU32(file.data() + 8, platform::demo::kDemoVersion);
    demo_play::PutU32(file.data() + 12, 12345);
    demo_play::PutU32(file.data() + 16, frames);
    demo_play::PutU32(file.data() + 20, uint32_t(records.size()));
    demo_play::PutU32(file.data() + 24, uint32_t(packedSize));
    FixChecksum(file);
    return true;
}

// The demo file an input stands for; false when it stands for none.
bool FileOf(const uint8_t* data, size_t size, std::vector<uint8_t>& file)
{
    if (size >= 8 && std::memcmp(data, "VLDRDEMO", 8) == 0) {
        file.assign(data, data + size);
        return true;
    }
    if (size == 0)
        return false;
    const uint8_t mode = data[0] & 3;
    const uint8_t* body = data + 1;
    size_t left = size - 1;
    if (mode == demo_play::kModeWholeFile || mode == demo_play::kModeResealed) {
        file.assign(body, body + left);
        if (mode == demo_play::kModeResealed && file.size() >= 32)
            FixChecksum(file);
        return true;
    }
    if (left < 4)
        return false;
    const uint32_t frames = demo_play::GetU32(body);
    body += 4;
    left -= 4;
    if (mode == demo_play::kModeRecords)
        return PackRecords(frames, std::vector<uint8_t>(body, body + left), file);

    if (left < 4)
        return false;
    uint32_t repeat = demo_play::GetU32(body);
    body += 4;
    left -= 4;
    const uint8_t* parts[2];
    size_t partSizes[2];
    for (int i = 0; i < 2; ++i) {
        if (left < 2)
            return false;
        partSizes[i] = size_t(body[0]) | size_t(body[1]) << 8;
        body += 2;
        left -= 2;
        if (partSizes[i] > left)
            return false;
        parts[i] = body;
        body += partSizes[i];
        left -= partSizes[i];
    }
    const size_t fixed = partSizes[0] + partSizes[1];
    const size_t bound = std::max(demo_play::kMaxRepeatedRecords, fixed);
    if (left == 0)
        repeat = 0;
    else if (uint64_t(left) * repeat > bound - fixed)
        repeat = uint32_t((bound - fixed) / left);
    std::vector<uint8_t> records;
    records.reserve(fixed + left * repeat);
    records.insert(records.end(), parts[0], parts[0] + partSizes[0]);
    for (uint32_t i = 0; i < repeat; ++i) records.insert(records.end(), body, body + left);
    records.insert(records.end(), parts[1], parts[1] + partSizes[1]);
    return PackRecords(frames, records, file);
}

// One input call; the session must answer every one while it plays.
HRESULT Call(InputDevice device, InputCall call, void* data, uint32_t size)
{
    HRESULT result = E_FAIL;
    if (!platform::demo::PlayCall(device, call, data, size, result)) {
        std::fprintf(stderr, "fuzz_demo_play: a call during playback was not answered\n");
        std::abort();
    }
    return result;
}

// A state read as the game makes it: a lost device is acquired again and
// read once more.
bool Read(InputDevice device, void* data, uint32_t size)
{
    HRESULT result = Call(device, InputCall::kGetState, data, size);
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
        if (FAILED(Call(device, InputCall::kAcquire, nullptr, 0)))
            return false;
        result = Call(device, InputCall::kGetState, data, size);
    }
    return SUCCEEDED(result);
}

// The mouse state the game's format would read: that of the demo's first
// mouse state, else DIMOUSESTATE2's.
uint32_t MouseStateSize(const Demo& demo)
{
    for (const auto& call : demo.calls)
        if (call.device == InputDevice::kMouse && call.dataSize != 0)
            return call.dataSize;
    return platform::demo::kMouseState2Bytes;
}

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz_demo_play: %s (last line: \"%s\")\n", what.c_str(), g_lastLine.c_str());
    std::abort();
}

void Play(const Demo& demo)
{
    platform::demo::SetHost(Lookup, KeepLine);
    platform::demo::Reset();
    g_lines = 0;
    g_lastLine.clear();
    platform::demo::Start();
    if (!platform::demo::Active())
        Fail("the session did not start");

    // The generator is seeded from the demo, whatever the game asks for.
    srand(demo.seed ^ 0x5A5A5A5Au);
    const int played = rand();

    const uint32_t mouseSize = MouseStateSize(demo);
    size_t frames = 0;
    bool quit = false;
    while (!quit && frames < kMaxFramesPlayed) {
        std::unique_ptr<uint8_t[]> keys(new uint8_t[platform::demo::kKeyboardStateBytes]);
        std::unique_ptr<uint8_t[]> mouse(new uint8_t[mouseSize]);
        const bool haveKeys = Read(InputDevice::kKeyboard, keys.get(), platform::demo::kKeyboardStateBytes);
        const bool haveMouse = haveKeys && Read(InputDevice::kMouse, mouse.get(), mouseSize);
        const demo_play::Draw draw =
            demo_play::FrameDraw(haveKeys ? keys.get() : nullptr, haveMouse ? mouse.get() : nullptr, mouseSize);
        platform::demo::NoteDraw(draw.world, draw.type, draw.count);
        platform::demo::FrameEnd();
        ++frames;

        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT)
                Fail("a message other than WM_QUIT was posted");
            quit = true;
            if (message.wParam == 0 && frames != demo.frames.size())
                Fail("the play ended in sync at frame " + std::to_string(frames) + " of " +
                     std::to_string(demo.frames.size()));
            const char* expected = message.wParam == 0 ? " frames, in sync" : ": out of sync at frame ";
            if (g_lines != 1 || g_lastLine.find(expected) == std::string::npos)
                Fail("the play ended with status " + std::to_string(message.wParam) + " and " +
                     std::to_string(g_lines) + " lines");
        }
        if (!quit && g_lines != 0)
            Fail("a line before the play ended");
        if (!quit && frames >= demo.frames.size())
            Fail("the play went on past the demo's last frame");
    }
    if (quit) {
        // Past the end the devices answer as lost, and nothing more is said.
        uint8_t keys[platform::demo::kKeyboardStateBytes];
        if (Call(InputDevice::kKeyboard, InputCall::kGetState, keys, sizeof keys) != DIERR_NOTACQUIRED ||
            Call(InputDevice::kMouse, InputCall::kAcquire, nullptr, 0) != DIERR_NOTACQUIRED)
            Fail("a device answered after the play ended");
        platform::demo::FrameEnd();
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) || g_lines != 1)
            Fail("the session went on after the play ended");
    }

    platform::demo::Reset();
    srand(demo.seed);
    if (rand() != played)
        Fail("the generator was not seeded from the demo");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file;
    if (!FileOf(data, size, file))
        return 0;
    // What Start would refuse is refused here, where it costs no exit.
    Demo demo;
    std::string error;
    if (!platform::demo::DecodeDemo(file.data(), file.size(), demo, error)) {
        if (error.empty() || !demo.frames.empty())
            Fail("a refused demo kept its frames or gave no reason");
        return 0;
    }
    if (demo.frames.empty() || file.size() > platform::demo::kMaxFileBytes || !WriteDemoFile(file))
        return 0;
    Play(demo);
    return 0;
}
