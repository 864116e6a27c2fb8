// The registry of settings: its entries hold together, each value form reads
// one way, and a bad value draws the one warning players know.
#include "settings/registry.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::settings::Audience;
using platform::settings::Form;
using platform::settings::Setting;
using platform::settings::Source;

// A source that gives `value` for every variable.
Source Giving(const char* value)
{
    return Source{[value](const char*) { return value; }, nullptr};
}

// The value `setting` reads from `value` as text ("" when nothing), with the
// warnings.
std::string Read(const Setting& setting, const Source& source, std::vector<std::string>& warnings)
{
    switch (setting.form) {
        case Form::kSwitch: {
            const std::optional<bool> on = platform::settings::ReadSwitch(setting, source, warnings);
            return on ? (*on ? "1" : "0") : "";
        }
        case Form::kWhole: {
            const std::optional<unsigned> number = platform::settings::ReadWhole(setting, source, warnings);
            return number ? std::to_string(*number) : "";
        }
        case Form::kFileName: {
            const char* name = platform::settings::ReadFileName(setting, source);
            return name ? name : "";
        }
        case Form::kChoice: {
            const std::optional<unsigned> number = platform::settings::ReadChoice(setting, source, warnings);
            return number ? platform::settings::ChoiceWord(setting, *number) : "";
        }
    }
    return "";
}

TEST(Registry, EntriesHoldTogether)
{
    std::set<std::string> names;
    for (const Setting* s : platform::settings::kAll) {
        const std::string name = s->name;
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "listed twice";
        EXPECT_EQ(name.rfind("VALDRUNE_", 0), 0u);
        EXPECT_STRNE(s->help, "");
        EXPECT_STRNE(s->details, "");
        EXPECT_NE(s->builds, 0u);
        const bool kept = *s->kept != '\0';
        const bool keptNamesDefault = std::string(s->kept).find("%u") != std::string::npos;
        switch (s->form) {
            case Form::kSwitch:
                EXPECT_EQ(s->max, 1u);
                EXPECT_LE(s->defaultValue, 1u);
                EXPECT_TRUE(kept);
                break;
            case Form::kWhole:
                EXPECT_TRUE(s->hasDefault) << "a whole number always has a default";
                EXPECT_LE(s->defaultValue, s->max);
                EXPECT_TRUE(kept);
                break;
            case Form::kFileName:
                EXPECT_FALSE(s->hasDefault);
                EXPECT_FALSE(kept) << "a file name is never a bad value";
                break;
            case Form::kChoice:
                EXPECT_FALSE(s->hasDefault) << "unset is a choice of its own";
                EXPECT_TRUE(kept);
                for (unsigned i = 0; i <= s->max; ++i) {
                    const std::string word = platform::settings::ChoiceWord(*s, i);
                    EXPECT_NE(word, "") << "choice " << i;
                    EXPECT_EQ(word.find_first_of("| "), std::string::npos) << word;
                    std::vector<std::string> warnings;
                    EXPECT_EQ(Read(*s, Giving(word.c_str()), warnings), word);
                }
                EXPECT_EQ(platform::settings::ChoiceWord(*s, s->max + 1), "");
                break;
        }
        EXPECT_TRUE(!keptNamesDefault || s->hasDefault);
        EXPECT_TRUE(s->hasDefault || *s->unset != '\0') << "says what unset means";
        if (s->inSettingsFile) {
            EXPECT_TRUE(s->builds & platform::settings::kWindows) << "only the Windows build has the file";
            EXPECT_EQ(s->audience, Audience::kPlayers);
        }
        if (s->example) {
            EXPECT_FALSE(s->hasDefault || s->shipped) << "an example is for a setting that has no value to show";
            std::vector<std::string> warnings;
            EXPECT_EQ(Read(*s, Giving(s->example), warnings), s->example);
            EXPECT_TRUE(warnings.empty());
        }
        if (s->shipped) {
            // What the packages set must be a value the setting takes.
            std::vector<std::string> warnings;
            EXPECT_EQ(Read(*s, Giving(s->shipped), warnings), s->shipped);
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(s->audience, Audience::kPlayers);
        }
    }
}

TEST(Registry, EachFormReadsOneWay)
{
    using platform::settings::kDemoPlay;
    using platform::settings::kFrameStats;
    using platform::settings::kGl;
    using platform::settings::kPadDeadZone;
    const std::string longValue(5000, '7');
    const struct {
        const Setting& setting;
        const char* value;  // null: unset
        std::string read;   // "": nothing read
        bool warns;
    } cases[] = {
        {kFrameStats, nullptr, "", false},
        {kFrameStats, "", "", false},
        {kFrameStats, "1", "1", false},
        {kFrameStats, "0", "0", false},
        {kFrameStats, "01", "", true},
        {kFrameStats, "yes", "", true},
        {kFrameStats, " 1", "", true},
        {kPadDeadZone, nullptr, "", false},
        {kPadDeadZone, "", "", false},
        {kPadDeadZone, "0", "0", false},
        {kPadDeadZone, "90", "90", false},
        {kPadDeadZone, "0090", "90", false},
        {kPadDeadZone, "91", "", true},
        {kPadDeadZone, "-1", "", true},
        {kPadDeadZone, "+1", "", true},
        {kPadDeadZone, "1.5", "", true},
        {kPadDeadZone, "10 ", "", true},
        {kPadDeadZone, "99999999999999999999999", "", true},
        {kPadDeadZone, longValue.c_str(), "", true},
        {kGl, nullptr, "", false},
        {kGl, "", "", false},
        {kGl, "compat", "compat", false},
        {kGl, "core", "core", false},
        {kGl, "es", "es", false},
        {kGl, "ES", "", true},
        {kGl, "core ", "", true},
        {kGl, "cor", "", true},
        {kGl, "compat|core", "", true},
        {kDemoPlay, nullptr, "", false},
        {kDemoPlay, "", "", false},
        {kDemoPlay, " my demo.dem\n", " my demo.dem\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.setting.name) + "=" + std::string(c.value ? c.value : "(unset)").substr(0, 40));
        std::vector<std::string> warnings;
        EXPECT_EQ(Read(c.setting, Giving(c.value), warnings), c.read);
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_EQ(warnings[0].rfind(std::string(c.setting.name) + "=\"", 0), 0u) << warnings[0];
            EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
            EXPECT_LT(warnings[0].size(), 160u) << warnings[0];
        }
    }
}

// Word for word: the players' scripts and the tests look for these lines.
TEST(Registry, BadValuesDrawTheWarningsPlayersKnow)
{
    using namespace platform::settings;
    const struct {
        const Setting& setting;
        const char* value;
        const char* warning;
    } cases[] = {
        {kMaxFps, "sixty",
         "VALDRUNE_MAX_FPS=\"sixty\" is not a whole number from 0 to 1000; the frame rate stays unlimited"},
        {kVsync, "2", "VALDRUNE_VSYNC=\"2\" is neither 0 nor 1; the program's presentation interval stays"},
        {kFrameStats, "yes", "VALDRUNE_FRAME_STATS=\"yes\" is neither 0 nor 1; no frame statistics are printed"},
        {kPad, "off", "VALDRUNE_PAD=\"off\" is neither 0 nor 1; game controllers stay on"},
        {kGl, "gles", "VALDRUNE_GL=\"gles\" is not compat, core or es; the game takes the best the driver gives"},
        {kPadTurn, "fast",
         "VALDRUNE_PAD_TURN=\"fast\" is not a whole number from 0 to 1000; the turning speed stays 25"},
        {kPadDeadZone, "200",
         "VALDRUNE_PAD_DEADZONE=\"200\" is not a whole number from 0 to 90; the dead zone stays 25 percent"},
        {kPadDeadZone, "\x1b[2J\t5",
         "VALDRUNE_PAD_DEADZONE=\"?[2J?5\" is not a whole number from 0 to 90; the dead "
         "zone stays 25 percent"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> warnings;
        Read(c.setting, Giving(c.value), warnings);
        ASSERT_EQ(warnings.size(), 1u) << c.setting.name;
        EXPECT_EQ(warnings[0], c.warning);
    }
}

TEST(Registry, WarningCallsTheVariableWhatTheSourceSays)
{
    const Source fromFile{[](const char*) { return "x"; },
                          [](const char* name) { return std::string("3DValdrune.ini line 3: ") + name; }};
    std::vector<std::string> warnings;
    platform::settings::ReadWhole(platform::settings::kMaxFps, fromFile, warnings);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("3DValdrune.ini line 3: VALDRUNE_MAX_FPS=\"x\" is not", 0), 0u) << warnings[0];
}

// The settings file's names are the players' settings of both builds; those
// of Linux alone and of the tests are no setting there.
TEST(Registry, SettingsFileKnowsTheSettingsOfTheWindowsBuild)
{
    const std::vector<std::string> expected = {"VALDRUNE_MAX_FPS", "VALDRUNE_VSYNC", "VALDRUNE_FRAME_STATS",
                                               "VALDRUNE_DEMO_RECORD", "VALDRUNE_DEMO_PLAY"};
    const std::vector<const char*> names = platform::settings::SettingsFileVariables();
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), expected);
}

}  // namespace
