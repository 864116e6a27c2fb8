#include "demo/demo_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using platform::demo::kPlayVariable;
using platform::demo::kRecordVariable;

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
    ::testing::GTEST_FLAG(death_test_style) = "threadsafe";
    EXPECT_EXIT(StartWithHost("/nonexistent/host.demo", nullptr), testing::ExitedWithCode(1),
                "host: demo: /nonexistent/host\\.demo: .*No such file");
    EXPECT_EXIT(StartWithHost("/nonexistent/host.demo", "recorded.demo"), testing::ExitedWithCode(1),
                "host: demo: VALDRUNE_DEMO_RECORD and VALDRUNE_DEMO_PLAY are both set");
    // An empty value is unset, as in the environment.
    EXPECT_EXIT(StartWithHost("", nullptr), testing::ExitedWithCode(0), "");
}

}  // namespace
