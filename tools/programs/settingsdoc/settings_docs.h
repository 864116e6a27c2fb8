// The parts of the players' documents that describe the settings, made from
// the registry (settings/registry.h). The build writes two of them into
// what it installs: the launcher's --help and the manual page's ENVIRONMENT
// section are filled in from templates (Fill). The other two are checked in
// and compared with these by settings_docs_test: README.md's table of
// variables and the commented lines of the Windows build's 3DValdrune.ini.
// Only the settings for players appear; those for the tests never do.
#pragma once

#include <string>
#include <string_view>

namespace settingsdoc {

// README.md's table under "Settings", head and rows, a line each.
std::string ReadmeTable();

// The lines of the Linux launcher's --help about the variables.
std::string LauncherHelp();

// The Linux launcher's shell lines that give the settings the package
// ships a value when the player left them unset.
std::string LauncherShipped();

// The entries of the manual page's ENVIRONMENT section, in roff.
std::string ManualEnvironment();

// 3DValdrune.ini after its opening comment: a commented block and a line
// for each setting the file may hold, blocks apart by an empty line.
std::string SettingsFileLines();

// `text` with each line that is a placeholder, "@settings:NAME@", replaced by
// that part: launcher-help, launcher-shipped, manual-environment. False, with
// the reason in `error`, for a placeholder of no part.
bool Fill(std::string_view text, std::string& out, std::string& error);

}  // namespace settingsdoc
