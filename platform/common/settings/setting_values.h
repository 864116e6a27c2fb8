// The parsers of the settings' value forms, under the registry's readers
// (registry.h), and how a warning about a value shows it.
#pragma once

#include <string>

namespace platform::settings {

// Null or empty: the variable counts as unset.
bool IsUnset(const char* value);
// Digits only, at most `max`; no sign, space or fraction.
bool ParseWhole(const char* text, unsigned max, unsigned& out);
// "0" or "1".
bool ParseSwitch(const char* text, bool& out);
// The value as a warning shows it: quoted, on one line, and short.
std::string Quoted(const char* value);

}  // namespace platform::settings
