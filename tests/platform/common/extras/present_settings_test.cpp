// The presentation settings read from the environment, as a table of values.
#include "extras/present_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using platform::d3d9::VsyncOverride;

struct Case {
    const char* maxFps;  // null: unset
    const char* vsync;
    const char* stats;
    unsigned wantMaxFps;
    VsyncOverride wantVsync;
    bool wantStats;
    std::vector<std::string> warned;  // the variables named by warnings, in order
};

TEST(PresentSettings, ParsesTheEnvironment)
{
    const auto asked = VsyncOverride::kAsRequested;
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0, asked, false, {}},
        {"", "", "", 0, asked, false, {}},
        {"60", "1", "1", 60, VsyncOverride::kOn, true, {}},
        {"0", "0", "0", 0, VsyncOverride::kOff, false, {}},
        {"1", nullptr, nullptr, 1, asked, false, {}},
        {"1000", nullptr, nullptr, 1000, asked, false, {}},
        {"0144", nullptr, nullptr, 144, asked, false, {}},
        {"1001", nullptr, nullptr, 0, asked, false, {"VALDRUNE_MAX_FPS"}},
        {"99999999999999999999999", nullptr, nullptr, 0, asked, false, {"VALDRUNE_MAX_FPS"}},
        {"-60", nullptr, nullptr, 0, asked, false, {"VALDRUNE_MAX_FPS"}},
        {"+60", nullptr, nullptr, 0, asked, false, {"VALDRUNE_MAX_FPS"}},
        {"60fps", nullptr, nullptr, 0, asked, false, {"VALDRUNE_MAX_FPS"}},
        {" 60", nullptr, nullptr, 0, asked, false, {"VALDRUNE_MAX_FPS"}},
        {"59.94", nullptr, nullptr, 0, asked, false, {"VALDRUNE_MAX_FPS"}},
        {"sixty", nullptr, nullptr, 0, asked, false, {"VALDRUNE_MAX_FPS"}},
        {nullptr, "2", nullptr, 0, asked, false, {"VALDRUNE_VSYNC"}},
        {nullptr, "yes", nullptr, 0, asked, false, {"VALDRUNE_VSYNC"}},
        {nullptr, "01", nullptr, 0, asked, false, {"VALDRUNE_VSYNC"}},
        {nullptr, nullptr, "true", 0, asked, false, {"VALDRUNE_FRAME_STATS"}},
        {nullptr, nullptr, "/tmp/frames", 0, asked, false, {"VALDRUNE_FRAME_STATS"}},
        // A bad value leaves the others as given.
        {"abc", "1", "x", 0, VsyncOverride::kOn, false, {"VALDRUNE_MAX_FPS", "VALDRUNE_FRAME_STATS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "MAX_FPS=" << (c.maxFps ? c.maxFps : "(unset)")
                                        << " VSYNC=" << (c.vsync ? c.vsync : "(unset)")
                                        << " FRAME_STATS=" << (c.stats ? c.stats : "(unset)"));
        std::map<std::string, const char*> env = {
            {"VALDRUNE_MAX_FPS", c.maxFps}, {"VALDRUNE_VSYNC", c.vsync}, {"VALDRUNE_FRAME_STATS", c.stats}};
        std::vector<std::string> warnings;
        const platform::d3d9::PresentSettings s = platform::d3d9::ParsePresentSettings(
            [&env](const char* name) {
                auto it = env.find(name);
                return it == env.end() ? nullptr : it->second;
            },
            warnings);
        EXPECT_EQ(s.maxFps, c.wantMaxFps);
        EXPECT_EQ(s.vsync, c.wantVsync);
        EXPECT_EQ(s.frameStats, c.wantStats);
        ASSERT_EQ(warnings.size(), c.warned.size());
        for (size_t i = 0; i < warnings.size(); ++i)
            EXPECT_EQ(warnings[i].rfind(c.warned[i] + "=", 0), 0u) << warnings[i];
    }
}

// A warning is one short line whatever the value holds.
TEST(PresentSettings, WarningShowsTheValueOnOneShortLine)
{
    const std::string longValue(5000, '7');
    for (const char* value : {"6\n0", "\x1b[2J60", longValue.c_str()}) {
        std::vector<std::string> warnings;
        platform::d3d9::ParsePresentSettings(
            [value](const char* name) { return std::string(name) == "VALDRUNE_MAX_FPS" ? value : nullptr; }, warnings);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\x1b'), std::string::npos) << warnings[0];
        EXPECT_LT(warnings[0].size(), 160u) << warnings[0];
    }
}

TEST(PresentSettings, VsyncOverrideChoosesTheInterval)
{
    const struct {
        VsyncOverride vsync;
        UINT requested;
        UINT used;
    } cases[] = {
        {VsyncOverride::kAsRequested, D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_IMMEDIATE},
        {VsyncOverride::kAsRequested, D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_ONE},
        {VsyncOverride::kAsRequested, D3DPRESENT_INTERVAL_DEFAULT, D3DPRESENT_INTERVAL_DEFAULT},
        {VsyncOverride::kOn, D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_ONE},
        {VsyncOverride::kOn, D3DPRESENT_INTERVAL_DEFAULT, D3DPRESENT_INTERVAL_ONE},
        {VsyncOverride::kOff, D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_IMMEDIATE},
        {VsyncOverride::kOff, D3DPRESENT_INTERVAL_DEFAULT, D3DPRESENT_INTERVAL_IMMEDIATE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::d3d9::PresentationIntervalFor(c.vsync, c.requested), c.used)
            << int(c.vsync) << " " << c.requested;
    }
}

}  // namespace
