// The web build's settings from the page's address, read as the settings
// file reads its lines.
#include "settings/address.h"

#include "settings/registry.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::settings::AddressAsSettingsText;

TEST(AddressSettings, ParametersBecomeLinesDecodedAsFormsEncodeThem)
{
    const struct {
        const char* query;
        const char* text;
    } kCases[] = {
        {"", ""},
        {"?", ""},
        {"?max_fps=60&frame_stats=1", "max_fps=60\nframe_stats=1\n"},
        {"max_fps=60;vsync=0", "max_fps=60\nvsync=0\n"},
        {"?demo_play=my+fight%2Edemo", "demo_play=my fight.demo\n"},
        {"?demo_play=%E3%81%82.demo", "demo_play=\xE3\x81\x82.demo\n"},
        // A '%' without two hex digits stands for itself.
        {"?a=100%&b=%4", "a=100%\nb=%4\n"},
        {"?max_fps=30#top", "max_fps=30\n"},
        {"?&&max_fps=30", "\n\nmax_fps=30\n"},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> warnings;
        EXPECT_EQ(AddressAsSettingsText(c.query, "the address", warnings), c.text) << c.query;
        EXPECT_TRUE(warnings.empty()) << c.query;
    }
}

// %0A would otherwise pass for a second setting, and %00 end one early.
TEST(AddressSettings, ALineBreakOrNulInAParameterIsSkippedWithAWarning)
{
    for (const char* query :
         {"?demo_play=x%0Amax_fps=1&vsync=1", "?demo_play=x%0Dmax_fps=1&vsync=1", "?demo_play=x%00y&vsync=1"}) {
        std::vector<std::string> warnings;
        EXPECT_EQ(AddressAsSettingsText(query, "the address", warnings), "\nvsync=1\n") << query;
        ASSERT_EQ(warnings.size(), 1u) << query;
        EXPECT_EQ(warnings[0].rfind("the address line 1: ", 0), 0u) << warnings[0];
        EXPECT_NE(warnings[0].find("the line is skipped"), std::string::npos) << warnings[0];
    }
}

// The text, read as the settings file is, gives the variables and names the
// parameter of a bad one.
TEST(AddressSettings, ReadAsTheSettingsFileIs)
{
    std::vector<std::string> warnings;
    const std::string text =
        AddressAsSettingsText("?MAX_FPS=30&colour=red&demo_play=fight.demo", "the address", warnings);
    const platform::windows::Settings settings([](const char*) -> const char* { return nullptr; },
                                               platform::settings::SettingsFileVariables(), "the address", text,
                                               warnings);
    EXPECT_STREQ(settings.Lookup("VALDRUNE_MAX_FPS"), "30");
    EXPECT_STREQ(settings.Lookup("VALDRUNE_DEMO_PLAY"), "fight.demo");
    EXPECT_EQ(settings.Lookup("VALDRUNE_VSYNC"), nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("the address line 2: \"colour\" is not a setting", 0), 0u) << warnings[0];
}

}  // namespace
