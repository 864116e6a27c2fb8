#include "demo/demo_session.h"

#include "files/regular_file.h"
#include "program_command.h"
#include "temp_folder.h"

#include <dinput.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kPlayVariable = platform::settings::kDemoPlay.name;
constexpr const char* kRecordVariable = platform::settings::kDemoRecord.name;

// What the host gives for a setting in the case at hand.
const char* g_play = nullptr;
const char* g_record = nullptr;

const char* HostLookup(const char* name)
{
    if (std::strcmp(name, kPlayVariable) == 0)
        return g_play;
    if (std::strcmp(name, kRecordVariable) == 0)
        return g_record;
    return nullptr;
}

void HostLine(const char* line)
{
    std::fprintf(stderr, "host: %s\n", line);
}

// Starts a session with the host's settings over an environment that names
// a demo that does not exist; ends the process with status 0 when Start
// returns.
[[noreturn]] void StartWithHost(const char* play, const char* record)
{
    setenv(kPlayVariable, "/nonexistent/environment.demo", 1);
    unsetenv(kRecordVariable);
    g_play = play;
    g_record = record;
    platform::demo::SetHost(HostLookup, HostLine);
    platform::demo::Start();
    std::exit(platform::demo::Active() ? 2 : 0);
}

// The settings come from the host, not from the environment, and the
// session's lines go to the host.
TEST(DemoSessionHost, SettingsAndLinesGoThroughTheHost)
{
    testsupport::UseThreadsafeDeathTests();
    EXPECT_EXIT(StartWithHost("/nonexistent/host.demo", nullptr), testing::ExitedWithCode(1),
                "host: demo: /nonexistent/host\\.demo: .*No such file");
    EXPECT_EXIT(StartWithHost("/nonexistent/host.demo", "recorded.demo"), testing::ExitedWithCode(1),
                "host: demo: VALDRUNE_DEMO_RECORD and VALDRUNE_DEMO_PLAY are both set");
    // An empty value is unset, as in the environment.
    EXPECT_EXIT(StartWithHost("", nullptr), testing::ExitedWithCode(0), "");
}

void WriteDemo(const std::string& path, const platform::demo::Demo& demo)
{
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(platform::demo::EncodeDemo(demo, file, error)) << error;
    ASSERT_EQ(platform::files::ReplaceFile(path.c_str(), file), "");
}

// Starts recording into `path` and ends the process with status 0 once the
// recording has started.
[[noreturn]] void StartRecordingInto(const std::string& path)
{
    unsetenv(kPlayVariable);
    setenv(kRecordVariable, path.c_str(), 1);
    platform::demo::SetHost(nullptr, nullptr);
    platform::demo::Start();
    std::exit(platform::demo::Active() ? 0 : 2);
}

// A recording is refused at start, before any frame, when what is at the
// path is not a file it may replace or no file can be made beside it.
TEST(DemoSessionRecording, RefusesATargetThatIsNotADemoBeforeTheFirstFrame)
{
    // Forked, so that the child writes into the folder the test made.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    TempFolder folder("demo_session_test");
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("elsewhere.demo", (folder / "link").c_str()), 0);
    const struct {
        std::string path;
        const char* line;
    } cases[] = {
        {folder / "fifo", "cannot be recorded: not a regular file \\(a FIFO\\)"},
        {folder / "folder", "cannot be recorded: not a regular file \\(a directory\\)"},
        {folder / "link", "cannot be recorded: not a regular file \\(a symbolic link\\)"},
        {"/dev/null", "cannot be recorded: not a regular file \\(a character device\\)"},
        {folder / "missing/x.demo", "cannot create a file beside it: No such file or directory"},
        {folder / std::string(250, 'n'), "cannot create a file beside it: the name is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EXIT(StartRecordingInto(c.path), testing::ExitedWithCode(1), std::string("demo: .*: ") + c.line);
    }
    struct stat info;
    ASSERT_EQ(lstat((folder / "fifo").c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    ASSERT_EQ(lstat((folder / "link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    // A regular file, or no file at all, may be recorded over.
    ASSERT_EQ(platform::files::ReplaceFile((folder / "old.demo").c_str(), {1, 2, 3}), "");
    EXPECT_EXIT(StartRecordingInto(folder / "old.demo"), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(StartRecordingInto(folder / "new.demo"), testing::ExitedWithCode(0), "");
}

// Records `frames` frames of changing keyboard reads into `path`, then, when
// `swap` is set, puts a folder where the file goes, and ends the process.
[[noreturn]] void RecordFrames(const std::string& path, uint32_t frames, bool swap)
{
    unsetenv(kPlayVariable);
    setenv(kRecordVariable, path.c_str(), 1);
    platform::demo::SetHost(nullptr, nullptr);
    platform::demo::Start();
    uint8_t keys[256] = {};
    for (uint32_t f = 0; f < frames; ++f) {
        keys[f % 256] ^= 0x80;
        platform::demo::RecordCall(platform::demo::InputDevice::kKeyboard, platform::demo::InputCall::kGetState, DI_OK,
                                   keys, sizeof keys);
        platform::demo::FrameEnd();
    }
    if (swap && mkdir(path.c_str(), 0700) != 0)
        std::exit(3);
    std::exit(0);
}

// A recording stops at the size limit and keeps what it has, which plays;
// a recording whose file cannot be written at the end says so and fails.
TEST(DemoSessionRecording, StopsAtTheSizeLimitAndFailsWhenItIsLost)
{
    // Forked, so that the child writes into the folder the test made.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    TempFolder folder("demo_session_test");
    const std::string big = folder / "big.demo";
    // Each frame takes 12 + 16 + 256 bytes: the limit comes within this.
    const uint32_t frames = uint32_t(platform::demo::kMaxDecodedBytes / 284) + 100;
    EXPECT_EXIT(RecordFrames(big, frames, false), testing::ExitedWithCode(0),
                "frames recorded \\(recording stopped early: the demo reached its size limit\\)");
    std::vector<uint8_t> bytes;
    ASSERT_EQ(platform::files::ReadRegularFile(big.c_str(), platform::demo::kMaxFileBytes, bytes).status,
              platform::files::ReadStatus::kOk);
    platform::demo::Demo demo;
    std::string error;
    ASSERT_TRUE(platform::demo::DecodeDemo(bytes.data(), bytes.size(), demo, error)) << error;
    EXPECT_GT(demo.frames.size(), frames - 200);
    EXPECT_LT(demo.frames.size(), frames);

    EXPECT_EXIT(RecordFrames(folder / "lost.demo", 10, true), testing::ExitedWithCode(1),
                "demo: .*lost\\.demo: not written: not a regular file \\(a directory\\)");
}

// Plays `path` and makes one keyboard read of `size` bytes; ends the process
// with 0 when the read was answered with the recorded state, else 4.
[[noreturn]] void PlayOneRead(const std::string& path, uint32_t size)
{
    unsetenv(kRecordVariable);
    setenv(kPlayVariable, path.c_str(), 1);
    platform::demo::SetHost(nullptr, nullptr);
    platform::demo::Start();
    std::vector<uint8_t> buffer(size, 0xCC);
    HRESULT result = E_FAIL;
    const bool answered = platform::demo::PlayCall(platform::demo::InputDevice::kKeyboard,
                                                   platform::demo::InputCall::kGetState, buffer.data(), size, result);
    std::exit(answered && result == DI_OK && buffer[7] == 0x80 ? 0 : 4);
}

// A successful read is answered only with exactly the bytes it asks for.
TEST(DemoSessionPlayback, AStateOfAnotherSizeIsOutOfSync)
{
    // Forked, so that the child writes into the folder the test made.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    TempFolder folder("demo_session_test");
    platform::demo::Demo demo;
    uint8_t keys[256] = {};
    keys[7] = 0x80;
    demo.frames.emplace_back();
    demo.AddCall(platform::demo::InputDevice::kKeyboard, platform::demo::InputCall::kGetState, DI_OK, keys,
                 sizeof keys);
    WriteDemo(folder / "one.demo", demo);
    EXPECT_EXIT(PlayOneRead(folder / "one.demo", 256), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(PlayOneRead(folder / "one.demo", 16), testing::ExitedWithCode(4), "out of sync at frame 1");
    EXPECT_EXIT(PlayOneRead(folder / "one.demo", 300), testing::ExitedWithCode(4), "out of sync at frame 1");
}

// Names are printed escaped and cut: a name cannot forge a line of its own.
TEST(DemoSessionLines, NamesAreEscapedAndCut)
{
    // Forked, so that the child writes into the folder the test made.
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    EXPECT_EXIT(StartWithHost("nope\ndemo: fake.demo: 999 frames, in sync", nullptr), testing::ExitedWithCode(1),
                "host: demo: nope\\\\ndemo: fake\\.demo: 999 frames, in sync: No such file");
}

}  // namespace
