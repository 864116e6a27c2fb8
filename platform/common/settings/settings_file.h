// The settings file of the Windows build, 3DValdrune.ini beside the
// executable: the platform's environment variables for a player who has no
// environment to set. The environment still comes first: the file gives a
// variable's value only when the environment has none (or an empty one).
//
// One setting a line, "name=value", where the name is the variable's without
// "VALDRUNE_", in any case (max_fps for VALDRUNE_MAX_FPS). Spaces and tabs
// around the name and the value do not count. Empty lines, and lines whose
// first other character is ';' or '#', are comments. Lines end in LF, CR LF
// or CR alone; a UTF-8 byte-order mark at the start is skipped.
//
// Each line that is not a comment and not a setting of a known variable
// draws one warning and is skipped, as does a setting given again (the
// later line is the one skipped). A file holding a NUL byte is not text
// (Notepad's "Unicode" is UTF-16): one warning, and none of it is read. The
// values are checked by whoever reads the variables.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform::windows {

// The file's name for a variable: "VALDRUNE_MAX_FPS" gives "max_fps".
std::string SettingName(std::string_view variable);

class Settings {
public:
    // `environment` gives a variable's value or null, as getenv does; `known`
    // are the variables the file may set; `fileName` names the file in
    // warnings, which are appended to `warnings`.
    Settings(std::function<const char*(const char*)> environment, const std::vector<const char*>& known,
             std::string fileName, std::string_view fileText, std::vector<std::string>& warnings);

    // The environment's value when it is set and not empty, else the file's,
    // else null.
    const char* Lookup(const char* variable) const;

    // What a warning about the value calls the variable: its name when the
    // value comes from the environment, "FILE line N: name" from the file.
    std::string Describe(const char* variable) const;

private:
    struct Entry {
        std::string value;
        int line = 0;
    };
    const Entry* FromFile(const char* variable) const;

    std::function<const char*(const char*)> environment_;
    std::string fileName_;
    std::map<std::string, Entry> entries_;  // by variable
};

}  // namespace platform::windows
