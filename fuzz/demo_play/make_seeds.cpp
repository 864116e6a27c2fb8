// Writes fuzz_demo_play's generated seeds into the folder it is given:
// demos that fuzz_demo_play plays in sync to their end (its own draws are
// what their digests hold), with lost devices acquired again and reads that
// fail, for both mouse formats; demos that go out of sync by their digest or
// by a call the game does not make; mode 3 inputs of a few bytes for plays
// to the end and past what the target plays; and, unless --playing is given,
// files of some 40 KiB that unpack to demos just within and just past the
// decoded-size limit (each takes seconds to decode, and under valgrind half a
// minute, with no frame played).
//   make_demo_play_seeds [--playing] FOLDER
#include "demo_play_input.h"

#include <dinput.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::demo::Demo;
using platform::demo::InputCall;
using platform::demo::InputDevice;

std::string g_folder;

void Write(const std::string& name, const std::vector<uint8_t>& bytes)
{
    const std::string path = g_folder + "/" + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

void WriteDemo(const std::string& name, const Demo& demo)
{
    std::vector<uint8_t> file;
    std::string error;
    if (!platform::demo::EncodeDemo(demo, file, error)) {
        std::fprintf(stderr, "make_demo_play_seeds: %s: %s\n", name.c_str(), error.c_str());
        std::exit(1);
    }
    Write(name, file);
}

void Add(Demo& demo, InputDevice device, InputCall call, HRESULT result, const void* data = nullptr, uint32_t size = 0)
{
    if (!demo.AddCall(device, call, int32_t(result), data, size)) {
        std::fprintf(stderr, "make_demo_play_seeds: a seed reached the size limit\n");
        std::exit(1);
    }
}

// A read as the target makes it, recorded with the outcome `outcome`:
// 0 a plain read, 1 lost then acquired and read, 2 lost and not acquired,
// 3 failed for another reason. True when the state was read.
bool RecordRead(Demo& demo, InputDevice device, const uint8_t* state, uint32_t size, int outcome)
{
    switch (outcome) {
        case 1:
            Add(demo, device, InputCall::kGetState, DIERR_INPUTLOST);
            Add(demo, device, InputCall::kAcquire, DI_OK);
            break;
        case 2:
            Add(demo, device, InputCall::kGetState, DIERR_NOTACQUIRED);
            Add(demo, device, InputCall::kAcquire, DIERR_OTHERAPPHASPRIO);
            return false;
        case 3:
            Add(demo, device, InputCall::kGetState, E_FAIL);
            return false;
        default:
            break;
    }
    Add(demo, device, InputCall::kGetState, DI_OK, state, size);
    return true;
}

// `frames` frames of changing input, played in sync by the target.
Demo PlayedDemo(uint32_t frames, uint32_t mouseSize, uint32_t seed)
{
    Demo demo;
    demo.seed = seed;
    uint8_t keys[256] = {};
    uint8_t mouse[20] = {};
    for (uint32_t f = 0; f < frames; ++f) {
        if (f == 0)
            demo.frames.emplace_back();
        else
            demo.AddFrame();
        keys[(f * 7) % 256] ^= 0x80;
        keys[(f * 3 + 1) % 256] = uint8_t(f & 0x7F);
        const int32_t axes[3] = {int32_t(f * 5) - 100, -int32_t(f), (int32_t(f % 3) - 1) * 120};
        std::memcpy(mouse, axes, sizeof axes);
        mouse[12 + f % (mouseSize - 12)] ^= 0x80;
        const int keyOutcome = f % 17 == 5 ? 1 : f % 23 == 7 ? 2 : f % 29 == 11 ? 3 : 0;
        const int mouseOutcome = f % 13 == 3 ? 2 : f % 11 == 4 ? 1 : 0;
        const bool haveKeys = RecordRead(demo, InputDevice::kKeyboard, keys, sizeof keys, keyOutcome);
        const bool haveMouse = haveKeys && RecordRead(demo, InputDevice::kMouse, mouse, mouseSize, mouseOutcome);
        demo.frames.back().digest = demo_play::DrawDigest(
            demo_play::FrameDraw(haveKeys ? keys : nullptr, haveMouse ? mouse : nullptr, mouseSize));
    }
    return demo;
}

// A frame record of the target's two reads, the keyboard's with `keyChanges`
// changed bytes (offset and value pairs), the mouse's (20 bytes) unchanged.
std::vector<uint8_t> ReadsFrame(const std::vector<uint8_t>& keyChanges, uint32_t digest)
{
    std::vector<uint8_t> record;
    demo_play::AppendVarint(record, 2);
    record.push_back(6);  // the keyboard, a state read, with data
    demo_play::AppendU32(record, DI_OK);
    demo_play::AppendVarint(record, 256);
    demo_play::AppendVarint(record, uint32_t(keyChanges.size() / 2));
    for (size_t i = 0; i + 1 < keyChanges.size(); i += 2) {
        demo_play::AppendVarint(record, keyChanges[i]);
        record.push_back(keyChanges[i + 1]);
    }
    record.push_back(7);  // the mouse, a state read, with data
    demo_play::AppendU32(record, DI_OK);
    demo_play::AppendVarint(record, 20);
    demo_play::AppendVarint(record, 0);
    demo_play::AppendU32(record, digest);
    return record;
}

// A whole file of `frames` frames holding `calls` keyboard acquisitions in
// all (`calls` >= `frames`): five bytes of records and sizeof(Call) decoded
// bytes each, the first frame holding those the others do not.
std::vector<uint8_t> AcquisitionsFile(uint32_t frames, uint32_t calls)
{
    std::vector<uint8_t> records;
    const uint8_t acquisition[5] = {0, 0, 0, 0, 0};
    for (uint32_t f = 0; f < frames; ++f) {
        const uint32_t count = f == 0 ? calls - (frames - 1) : 1;
        demo_play::AppendVarint(records, count);
        for (uint32_t c = 0; c < count; ++c) records.insert(records.end(), acquisition, acquisition + 5);
        demo_play::AppendU32(records, 0);
    }
    uLongf packedSize = compressBound(uLong(records.size()));
    std::vector<uint8_t> file(32 + packedSize);
    if (compress2(file.data() + 32, &packedSize, records.data(), uLong(records.size()), 9) != Z_OK) {
        std::fprintf(stderr, "make_demo_play_seeds: packing failed\n");
        std::exit(1);
    }
    file.resize(32 + packedSize);
    std::memcpy(file.data(), "VLDRDEMO", 8);
    demo_play::PutU32(file.data() + 8, platform::demo::kDemoVersion);
    demo_play::PutU32(file.data() + 12, 99);
    demo_play::PutU32(file.data() + 16, frames);
    demo_play::PutU32(file.data() + 20, uint32_t(records.size()));
    demo_play::PutU32(file.data() + 24, uint32_t(packedSize));
    uint32_t crc = platform::demo::Crc32(0, file.data(), 28);
    crc = platform::demo::Crc32(crc, file.data() + 32, file.size() - 32);
    demo_play::PutU32(file.data() + 28, crc);
    return file;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool playing = argc == 3 && std::strcmp(argv[1], "--playing") == 0;
    if (argc != 2 && !playing) {
        std::fprintf(stderr, "usage: make_demo_play_seeds [--playing] FOLDER\n");
        return 2;
    }
    g_folder = argv[argc - 1];

    WriteDemo("synced_mouse2.demo", PlayedDemo(120, platform::demo::kMouseState2Bytes, 7));
    WriteDemo("synced_mouse.demo", PlayedDemo(90, platform::demo::kMouseStateBytes, 0xC0FFEE));
    Demo digest = PlayedDemo(40, platform::demo::kMouseState2Bytes, 3);
    digest.frames[25].digest ^= 1;
    WriteDemo("digest_out_of_sync.demo", digest);
    // A frame whose first call is the mouse's, which the game reads second.
    Demo order = PlayedDemo(20, platform::demo::kMouseState2Bytes, 4);
    order.AddFrame();
    const uint8_t still[20] = {};
    Add(order, InputDevice::kMouse, InputCall::kGetState, DI_OK, still, sizeof still);
    WriteDemo("call_out_of_sync.demo", order);

    // Frames of the same keys, repeated: in sync to the end, and past what
    // the target plays.
    const std::vector<uint8_t> keys = {17, 0x80, 30, 0x80, 200, 0x05};
    uint8_t state[256] = {};
    state[17] = state[30] = 0x80;
    state[200] = 0x05;
    const uint8_t mouse[20] = {};
    const uint32_t held = demo_play::DrawDigest(demo_play::FrameDraw(state, mouse, 20));
    Write("held_keys_to_end.in", demo_play::RepeatedInput(301, 300, ReadsFrame(keys, held), {}, ReadsFrame({}, held)));
    Write("held_keys_long.in",
          demo_play::RepeatedInput(100001, 100000, ReadsFrame(keys, held), {}, ReadsFrame({}, held)));

    if (playing)
        return 0;
    // The decoded-size limit: a frame holds sizeof(Frame) bytes and a call
    // without a state sizeof(Call).
    const uint64_t limit = platform::demo::kMaxDecodedBytes;
    const uint64_t frame = sizeof(platform::demo::Frame);
    const uint64_t call = sizeof(platform::demo::Call);
    const uint32_t callsWithin = uint32_t((limit - frame) / call);
    Write("limit_calls_within.demo", AcquisitionsFile(1, callsWithin));
    Write("limit_calls_past.demo", AcquisitionsFile(1, callsWithin + 1));
    const uint32_t framesWithin = uint32_t(limit / (frame + call));
    Write("limit_frames_past.demo", AcquisitionsFile(framesWithin + 1, framesWithin + 1));
    return 0;
}
