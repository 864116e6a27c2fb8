// The web build's settings, from the page's address: "?max_fps=60&frame_stats=1"
// gives what the Windows build's settings file would with those two lines
// (settings/settings_file.h: the same names, the same values, the same
// warnings). Parameters are separated by '&' (or ';'); '+' and %XX escapes are
// decoded as forms encode them. A parameter that decodes to a line break or
// a NUL byte could pass for two settings, or end one early: it draws one
// warning and is skipped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::settings {

// What the address's settings part ("max_fps=60&demo_play=fight.demo", with
// or without its leading '?') says, as the text of a settings file: one
// parameter a line. Warnings go to `warnings`, which name `what` (the
// address) and the parameter's number.
std::string AddressAsSettingsText(std::string_view query, const std::string& what, std::vector<std::string>& warnings);

}  // namespace platform::settings
