#include "demo/demo_session.h"

#include "crt/seed_hook.h"
#include "files/regular_file.h"

#include <dinput.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace platform::demo {
namespace {

enum class Mode { kOff, kRecord, kPlay };

struct Session {
    bool started = false;
    Mode mode = Mode::kOff;
    std::string path;
    Demo demo;
    Digest digest;
    // Playback: the frame being played (0-based) and the next of its calls.
    size_t frame = 0;
    uint32_t nextCall = 0;
    // Playback stopped: the demo ended or went out of sync.
    bool over = false;
    // Recording stopped early (why in `stopped`); the frames closed so far
    // are kept.
    bool full = false;
    std::string stopped;
    // Recording: the last of demo.frames is still being recorded.
    bool frameOpen = false;
};

// Never destroyed: the exit handler still reads it.
Session& State()
{
    static Session* session = new Session();
    return *session;
}

const char* (*g_lookup)(const char*) = nullptr;
void (*g_printLine)(const char*) = nullptr;

void PrintLine(const std::string& line)
{
    if (g_printLine) {
        g_printLine(line.c_str());
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

void Say(const Session& s, const std::string& text)
{
    PrintLine("demo: " + files::PrintableName(s.path) + ": " + text);
}

void StopRecording(Session& s, const char* why)
{
    s.full = true;
    s.stopped = why;
}

unsigned RecordSeed(unsigned seed)
{
    Session& s = State();
    s.demo.seed = seed;
    return seed;
}

unsigned PlaySeed(unsigned)
{
    return State().demo.seed;
}

void OutOfSync(Session& s)
{
    s.over = true;
    Say(s, "out of sync at frame " + std::to_string(s.frame + 1));
    PostQuitMessage(1);
}

// A play whose recording was asked for and lost ends the process with a
// failure status, after its line. From an exit handler, so the status can
// only be changed by ending at once; what the handlers still to run would
// do (flushing the standard streams) is done first.
[[noreturn]] void RecordingLost(Session& s, const std::string& reason)
{
    Say(s, "not written: " + reason);
    std::fflush(nullptr);
    std::_Exit(1);
}

void FinishRecording()
{
    Session& s = State();
    if (s.mode != Mode::kRecord)
        return;
    // A frame begun but never presented is left out.
    if (s.frameOpen)
        s.demo.frames.pop_back();
    if (s.demo.frames.empty()) {
        Say(s, "nothing recorded (no frame was shown); the file was left as it was");
        return;
    }
    std::vector<uint8_t> file;
    std::string error;
    if (!EncodeDemo(s.demo, file, error))
        RecordingLost(s, error);
    error = files::ReplaceFile(s.path.c_str(), file);
    if (!error.empty())
        RecordingLost(s, error);
    Say(s, std::to_string(s.demo.frames.size()) + " frames recorded" +
               (s.full ? " (recording stopped early: " + s.stopped + ")" : ""));
}

void FinishPlayback()
{
    Session& s = State();
    if (s.mode != Mode::kPlay)
        return;
    if (!s.over)
        Say(s, "stopped at frame " + std::to_string(s.frame) + " of " + std::to_string(s.demo.frames.size()));
}

[[noreturn]] void Refuse(Session& s, const std::string& reason)
{
    Say(s, reason);
    std::exit(1);
}

// Registers `finish` to run at exit, once for the process however often
// sessions start.
bool AtExit(void (*finish)())
{
    static bool played = false;
    static bool recorded = false;
    bool& done = finish == FinishPlayback ? played : recorded;
    if (done)
        return true;
    done = std::atexit(finish) == 0;
    return done;
}

void StartPlayback(Session& s)
{
    std::vector<uint8_t> bytes;
    const files::ReadResult read = files::ReadRegularFile(s.path.c_str(), kMaxFileBytes, bytes);
    if (read.status != files::ReadStatus::kOk)
        Refuse(s, read.reason);
    std::string error;
    if (!DecodeDemo(bytes.data(), bytes.size(), s.demo, error))
        Refuse(s, error);
    if (s.demo.frames.empty())
        Refuse(s, "holds no frames");
    crt::SetSeedHook(PlaySeed);
    if (!AtExit(FinishPlayback))
        Refuse(s, "cannot be played: the exit handler could not be registered");
}

void StartRecording(Session& s)
{
    // Refused now rather than after the play: what is at the path must be a
    // file the recording may replace, and the file must be creatable there.
    const std::string unusable = files::CheckReplaceable(s.path.c_str());
    if (!unusable.empty())
        Refuse(s, "cannot be recorded: " + unusable);
    s.demo.frames.emplace_back();
    s.frameOpen = true;
    crt::SetSeedHook(RecordSeed);
    if (!AtExit(FinishRecording))
        Refuse(s, "cannot be recorded: the exit handler could not be registered");
}

}  // namespace

void SetHost(const char* (*lookup)(const char* name), void (*printLine)(const char* line))
{
    g_lookup = lookup;
    g_printLine = printLine;
}

void Reset()
{
    State() = Session();
    crt::SetSeedHook(nullptr);
}

bool Active()
{
    return State().mode != Mode::kOff;
}

void Start()
{
    Session& s = State();
    if (s.started)
        return;
    s.started = true;
    const settings::Source source{g_lookup, nullptr};
    const char* record = settings::ReadFileName(settings::kDemoRecord, source);
    const char* play = settings::ReadFileName(settings::kDemoPlay, source);
    if (record && play) {
        PrintLine(std::string("demo: ") + settings::kDemoRecord.name + " and " + settings::kDemoPlay.name +
                  " are both set; set one of them");
        std::exit(1);
    }
    if (play) {
        s.mode = Mode::kPlay;
        s.path = play;
        StartPlayback(s);
    } else if (record) {
        s.mode = Mode::kRecord;
        s.path = record;
        StartRecording(s);
    }
}

bool PlayCall(InputDevice device, InputCall call, void* data, uint32_t size, HRESULT& result)
{
    Session& s = State();
    if (s.mode != Mode::kPlay)
        return false;
    // Past the end, or once out of sync, the devices answer as lost until the
    // message loop ends the program.
    result = DIERR_NOTACQUIRED;
    if (s.over)
        return true;
    const Frame& frame = s.demo.frames[s.frame];
    if (s.nextCall >= frame.callCount) {
        OutOfSync(s);
        return true;
    }
    const Call& recorded = s.demo.calls[frame.firstCall + s.nextCall];
    // A recorded state must fill exactly what the call asks for: the caller
    // reads its whole buffer after a successful read.
    if (recorded.device != device || recorded.call != call ||
        (recorded.dataSize != 0 && (recorded.dataSize != size || !data)) ||
        (call == InputCall::kGetState && SUCCEEDED(recorded.result) && recorded.dataSize == 0)) {
        OutOfSync(s);
        return true;
    }
    ++s.nextCall;
    result = recorded.result;
    if (recorded.dataSize != 0)
        std::memcpy(data, s.demo.DataOf(recorded), recorded.dataSize);
    return true;
}

void RecordCall(InputDevice device, InputCall call, HRESULT result, const void* data, uint32_t size)
{
    Session& s = State();
    if (s.mode != Mode::kRecord || s.full)
        return;
    const bool withData = call == InputCall::kGetState && SUCCEEDED(result) && data && size <= kMaxCallData;
    Call entry;
    entry.device = device;
    entry.call = call;
    entry.result = int32_t(result);
    entry.dataSize = withData ? size : 0;
    // A call that playback could not answer ends the recording before it.
    if (CheckCall(entry)) {
        StopRecording(s, "a state read returned a state no demo holds");
        return;
    }
    try {
        if (!s.demo.AddCall(device, call, int32_t(result), withData ? data : nullptr, entry.dataSize))
            StopRecording(s, "the demo reached its size limit");
    } catch (const std::bad_alloc&) {
        StopRecording(s, "out of memory");
    }
}

void NoteDraw(const D3DMATRIX& world, uint32_t type, uint32_t count)
{
    Session& s = State();
    if (s.mode == Mode::kOff)
        return;
    s.digest.AddValue(world);
    s.digest.AddValue(type);
    s.digest.AddValue(count);
}

void NoteVertices(const void* vertices, uint32_t count, uint32_t stride, uint32_t vertexSize)
{
    Session& s = State();
    if (s.mode != Mode::kOff && vertices && count > 0)
        s.digest.Add(vertices, size_t(count - 1) * stride + vertexSize);
}

void NoteIndices(const void* indices, uint32_t count, bool index32)
{
    Session& s = State();
    if (s.mode != Mode::kOff && indices)
        s.digest.Add(indices, size_t(count) * (index32 ? 4 : 2));
}

void FrameEnd()
{
    Session& s = State();
    if (s.mode == Mode::kRecord && !s.full) {
        s.demo.frames.back().digest = s.digest.Value();
        try {
            if (!s.demo.AddFrame()) {
                StopRecording(s, "the demo reached its size limit");
                s.frameOpen = false;
            }
        } catch (const std::bad_alloc&) {
            StopRecording(s, "out of memory");
            s.frameOpen = false;
        }
    } else if (s.mode == Mode::kPlay && !s.over) {
        const Frame& frame = s.demo.frames[s.frame];
        if (s.nextCall != frame.callCount || s.digest.Value() != frame.digest) {
            OutOfSync(s);
        } else if (++s.frame == s.demo.frames.size()) {
            s.over = true;
            Say(s, std::to_string(s.frame) + " frames, in sync");
            PostQuitMessage(0);
        } else {
            s.nextCall = 0;
        }
    }
    s.digest.Reset();
}

}  // namespace platform::demo
