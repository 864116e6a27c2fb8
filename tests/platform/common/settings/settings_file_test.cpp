// The Windows build's settings file: its lines, its warnings, and the
// environment's precedence over it, as the presentation settings meet them.
#include "settings/settings_file.h"

#include "extras/present_settings.h"
#include "settings/registry.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using platform::windows::Settings;
using Environment = std::map<std::string, std::string>;

const std::vector<const char*> kKnown = platform::settings::SettingsFileVariables();

// A settings file over a fixed environment, which must outlive it.
Settings Read(const Environment& env, std::string_view text, std::vector<std::string>& warnings)
{
    return Settings(
        [&env](const char* name) {
            const auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        },
        kKnown, "3DValdrune.ini", text, warnings);
}

std::optional<std::string> Value(const Settings& settings, const char* variable)
{
    const char* value = settings.Lookup(variable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(SettingsFile, NamesAreTheVariablesWithoutThePrefixInLowerCase)
{
    EXPECT_EQ(platform::windows::SettingName("VALDRUNE_MAX_FPS"), "max_fps");
    EXPECT_EQ(platform::windows::SettingName("VALDRUNE_FRAME_STATS"), "frame_stats");
    EXPECT_EQ(platform::windows::SettingName("OTHER_NAME"), "other_name");
}

TEST(SettingsFile, ReadsLinesAndWarnsOncePerBadLine)
{
    const std::nullopt_t none = std::nullopt;
    const struct {
        const char* name;
        std::string text;
        std::optional<std::string> maxFps, vsync, stats;
        std::vector<std::string> warnings;  // the start of each warning, in order
    } cases[] = {
        {"empty file", "", none, none, none, {}},
        {"one line", "max_fps=60\n", "60", none, none, {}},
        {"no newline at the end", "max_fps=60", "60", none, none, {}},
        {"all three", "max_fps=30\nvsync=0\nframe_stats=1\n", "30", "0", "1", {}},
        {"CR LF, byte-order mark, spaces and tabs",
         "\xEF\xBB\xBF max_fps = 60 \r\n\tvsync\t=\t1\r\n",
         "60",
         "1",
         none,
         {}},
        {"CR alone ends a line", "max_fps=60\rvsync=1\r", "60", "1", none, {}},
        {"a doubled CR is an empty line", "max_fps=60\r\r\nvsync=1\r\n", "60", "1", none, {}},
        {"line ends mixed, numbered as an editor shows them",
         "max_fps=60\r\nvsync=1\n\rfps=1\r",
         "60",
         "1",
         none,
         {"3DValdrune.ini line 4: \"fps\" is not a setting"}},
        {"comments and blank lines", "; max_fps=10\n  # vsync=1\n\n \t \r\nframe_stats=1", none, none, "1", {}},
        {"names in any case", "MAX_FPS=30\nVSync=1\n", "30", "1", none, {}},
        {"empty value", "vsync=\n", none, "", none, {}},
        {"value kept as written", "max_fps=6=0 ; sixty\n", "6=0 ; sixty", none, none, {}},
        {"no equals sign",
         "max_fps 60\nvsync=1\n",
         none,
         "1",
         none,
         {"3DValdrune.ini line 1: \"max_fps 60\" is not name=value"}},
        {"section header", "[3DValdrune]\nmax_fps=60\n", "60", none, none, {"3DValdrune.ini line 1: \"[3DValdrune]\""}},
        {"unknown name", "\nfps=60\n", none, none, none, {"3DValdrune.ini line 2: \"fps\" is not a setting"}},
        {"the variable's own name",
         "VALDRUNE_MAX_FPS=60\n",
         none,
         none,
         none,
         {"3DValdrune.ini line 1: \"VALDRUNE_MAX_FPS\" is not a setting"}},
        {"no name", "=60\n", none, none, none, {"3DValdrune.ini line 1: \"\" is not a setting"}},
        {"set twice: the first stays",
         "max_fps=30\nvsync=1\nmax_fps=60\n",
         "30",
         "1",
         none,
         {"3DValdrune.ini line 3: max_fps was already set on line 1"}},
        {"two bad lines, two warnings",
         "a\nmax_fps=20\nb=1\n",
         "20",
         none,
         none,
         {"3DValdrune.ini line 1:", "3DValdrune.ini line 3:"}},
        {"UTF-16 text",
         std::string("m\0a\0x\0_\0f\0p\0s\0=\0\x36\0\x30\0", 20),
         none,
         none,
         none,
         {"3DValdrune.ini is not plain text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Environment env;
        std::vector<std::string> warnings;
        const Settings settings = Read(env, c.text, warnings);
        EXPECT_EQ(Value(settings, "VALDRUNE_MAX_FPS"), c.maxFps);
        EXPECT_EQ(Value(settings, "VALDRUNE_VSYNC"), c.vsync);
        EXPECT_EQ(Value(settings, "VALDRUNE_FRAME_STATS"), c.stats);
        ASSERT_EQ(warnings.size(), c.warnings.size());
        for (size_t i = 0; i < warnings.size(); ++i) {
            EXPECT_EQ(warnings[i].rfind(c.warnings[i], 0), 0u) << warnings[i];
            EXPECT_EQ(warnings[i].find('\n'), std::string::npos) << warnings[i];
        }
    }
}

TEST(SettingsFile, EnvironmentComesFirstUnlessEmpty)
{
    const struct {
        const char* name;
        std::optional<std::string> env;
        std::string text;
        std::optional<std::string> value;
        std::string described;
    } cases[] = {
        {"both", "20", "max_fps=5\n", "20", "VALDRUNE_MAX_FPS"},
        {"environment empty", "", "\nmax_fps=5\n", "5", "3DValdrune.ini line 2: max_fps"},
        {"environment unset", std::nullopt, "max_fps=5\n", "5", "3DValdrune.ini line 1: max_fps"},
        {"file silent", "20", "vsync=1\n", "20", "VALDRUNE_MAX_FPS"},
        {"neither", std::nullopt, "vsync=1\n", std::nullopt, "VALDRUNE_MAX_FPS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Environment env;
        if (c.env)
            env["VALDRUNE_MAX_FPS"] = *c.env;
        std::vector<std::string> warnings;
        const Settings settings = Read(env, c.text, warnings);
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(Value(settings, "VALDRUNE_MAX_FPS"), c.value);
        EXPECT_EQ(settings.Describe("VALDRUNE_MAX_FPS"), c.described);
    }
}

// The settings as the presentation reads them through the file: a bad value
// draws one warning that names the file, the line and the setting, and keeps
// the default; the environment's value replaces the file's, bad or not.
TEST(SettingsFile, PresentSettingsFromTheFile)
{
    const struct {
        const char* name;
        Environment env;
        std::string text;
        unsigned maxFps;
        bool stats;
        std::vector<std::string> warnings;
    } cases[] = {
        {"from the file", {}, "max_fps=20\nframe_stats=1\n", 20, true, {}},
        {"bad value", {}, "max_fps=sixty\nframe_stats=1\n", 0, true, {"3DValdrune.ini line 1: max_fps=\"sixty\" is"}},
        {"bad switch",
         {},
         "max_fps=20\n\nframe_stats=yes\n",
         20,
         false,
         {"3DValdrune.ini line 3: frame_stats=\"yes\" is"}},
        {"environment over a bad value", {{"VALDRUNE_MAX_FPS", "20"}}, "max_fps=sixty\n", 20, false, {}},
        {"environment over a good value",
         {{"VALDRUNE_MAX_FPS", "20"}, {"VALDRUNE_FRAME_STATS", "0"}},
         "max_fps=5\nframe_stats=1\n",
         20,
         false,
         {}},
        {"bad environment value", {{"VALDRUNE_MAX_FPS", "x"}}, "max_fps=5\n", 0, false, {"VALDRUNE_MAX_FPS=\"x\" is"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> fileWarnings;
        const Settings settings = Read(c.env, c.text, fileWarnings);
        EXPECT_TRUE(fileWarnings.empty());
        std::vector<std::string> warnings;
        const platform::d3d9::PresentSettings s = platform::d3d9::ParsePresentSettings(
            [&settings](const char* name) { return settings.Lookup(name); }, warnings,
            [&settings](const char* name) { return settings.Describe(name); });
        EXPECT_EQ(s.maxFps, c.maxFps);
        EXPECT_EQ(s.frameStats, c.stats);
        ASSERT_EQ(warnings.size(), c.warnings.size());
        for (size_t i = 0; i < warnings.size(); ++i) EXPECT_EQ(warnings[i].rfind(c.warnings[i], 0), 0u) << warnings[i];
    }
}

}  // namespace
