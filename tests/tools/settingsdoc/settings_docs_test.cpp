// The players' documents agree with the registry of settings: README.md's
// table and 3DValdrune.ini's commented lines as checked in, the launcher's
// --help and the manual page as this build filled them in.
#include "settings_docs.h"

#include "settings/registry.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::settings::Setting;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SettingsDocs, ReadmeTableIsTheRegistrys)
{
    const std::string readme = ReadText(VALDRUNE_SOURCE_DIR "/README.md");
    const size_t section = readme.find("\n## Settings\n");
    ASSERT_NE(section, std::string::npos) << "README.md has no Settings section";
    const size_t next = readme.find("\n## ", section + 1);
    std::string table;
    bool ended = false;
    for (const std::string& line : Lines(readme.substr(section, next - section))) {
        const bool row = !line.empty() && line[0] == '|';
        if (row && ended)
            ADD_FAILURE() << "a second table under Settings: " << line;
        if (row)
            table += line + "\n";
        ended = ended || (!row && !table.empty());
    }
    EXPECT_EQ(table, settingsdoc::ReadmeTable())
        << "README.md's table of variables is not the registry's; `settingsdoc readme` prints that";
}

TEST(SettingsDocs, SettingsFileIsItsOpeningCommentAndTheRegistrysLines)
{
    const std::string file = ReadText(VALDRUNE_SOURCE_DIR "/tools/packaging/windows/3DValdrune.ini");
    const size_t end = file.find("\n\n");
    ASSERT_NE(end, std::string::npos) << "no empty line after the opening comment";
    for (const std::string& line : Lines(file.substr(0, end)))
        EXPECT_EQ(line.rfind(';', 0), 0u) << "the opening comment holds a line that is no comment: " << line;
    EXPECT_EQ(file.substr(end + 2), settingsdoc::SettingsFileLines())
        << "3DValdrune.ini's lines are not the registry's; `settingsdoc ini` prints those";
}

TEST(SettingsDocs, BuiltLauncherAndManualPageHoldTheRegistrysParts)
{
    const std::string launcher = ReadText(VALDRUNE_LAUNCHER);
    const std::string manual = ReadText(VALDRUNE_MANUAL_PAGE);
    EXPECT_NE(launcher.find("\n" + settingsdoc::LauncherHelp() + "\n"), std::string::npos) << launcher;
    EXPECT_NE(launcher.find("\n" + settingsdoc::LauncherShipped()), std::string::npos) << launcher;
    EXPECT_NE(manual.find("\n.SH ENVIRONMENT\n"), std::string::npos);
    EXPECT_NE(manual.find("\n" + settingsdoc::ManualEnvironment() + ".SH FILES\n"), std::string::npos) << manual;
    for (const std::string* text : {&launcher, &manual}) EXPECT_EQ(text->find("@settings:"), std::string::npos);
}

// Which document names which setting, and with its default: the players'
// settings everywhere they are read, the tests' nowhere.
TEST(SettingsDocs, EachDocumentDescribesTheSettingsItShould)
{
    const std::string readme = settingsdoc::ReadmeTable();
    const std::string help = settingsdoc::LauncherHelp();
    const std::string manual = settingsdoc::ManualEnvironment();
    const std::string file = settingsdoc::SettingsFileLines();
    for (const Setting* s : platform::settings::kAll) {
        SCOPED_TRACE(s->name);
        const bool players = s->audience == platform::settings::Audience::kPlayers;
        const bool onLinux = players && (s->builds & platform::settings::kLinux);
        const std::string name = s->name;
        const std::string key = platform::windows::SettingName(s->name);
        EXPECT_EQ(readme.find("| `" + name + "` |") != std::string::npos, players);
        EXPECT_EQ(help.find("  " + name + "=") != std::string::npos, onLinux);
        EXPECT_EQ(manual.find(".BR " + name + " =") != std::string::npos, onLinux);
        const bool inFile = file.find("\n" + key + "=") != std::string::npos ||
                            file.find("\n;" + key + "=") != std::string::npos || file.rfind(key + "=", 0) == 0;
        EXPECT_EQ(inFile, s->inSettingsFile);
        const std::string byDefault = std::to_string(s->defaultValue);
        if (s->hasDefault) {
            EXPECT_NE(readme.find("(unset: `" + byDefault + "`"), std::string::npos);
            EXPECT_NE(manual.find("Default: " + byDefault), std::string::npos);
        }
        if (s->shipped) {
            EXPECT_NE(help.find("default here: " + std::string(s->shipped)), std::string::npos);
            EXPECT_NE(settingsdoc::LauncherShipped().find(name + "=${" + name + "-" + s->shipped + "}"),
                      std::string::npos);
        }
        if (s->inSettingsFile) {
            // The value the game takes from the file as it ships; a mere
            // example is a comment.
            const std::string value = s->shipped ? s->shipped : s->hasDefault ? byDefault : "";
            const std::string line = s->example && value.empty() ? ";" + key + "=" + s->example : key + "=" + value;
            EXPECT_NE(file.find("\n" + line + "\n"), std::string::npos) << line;
        }
    }
    for (const std::string& line : Lines(help)) EXPECT_LE(line.size(), 79u) << line;
    for (const std::string& line : Lines(file)) EXPECT_LE(line.size(), 78u) << line;
}

TEST(SettingsDocs, FillReplacesThePlaceholderLinesOnly)
{
    const std::string help = settingsdoc::LauncherHelp();
    const struct {
        const char* name;
        std::string text;
        bool ok;
        std::string filled;
    } cases[] = {
        {"no placeholder", "a\n@VERSION@\n", true, "a\n@VERSION@\n"},
        {"a line of its own", "a\n@settings:launcher-help@\nb", true, "a\n" + help + "b"},
        {"at the end without a newline", "@settings:launcher-help@", true, help},
        {"within a line", "x @settings:launcher-help@\n", true, "x @settings:launcher-help@\n"},
        {"no part of that name", "@settings:readme@\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string out;
        std::string error;
        EXPECT_EQ(settingsdoc::Fill(c.text, out, error), c.ok);
        if (c.ok)
            EXPECT_EQ(out, c.filled);
        else
            EXPECT_NE(error.find("readme"), std::string::npos) << error;
    }
}

}  // namespace
