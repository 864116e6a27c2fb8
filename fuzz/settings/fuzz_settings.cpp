// libFuzzer entry point over the settings readers. An input is read as a
// settings file, and as a page's address whose text is then read as the
// settings file is. Whatever either gives must hold: every value a known
// variable gets is one line (no line break), and the address's text has one
// line for each of its parameters and no NUL.
#include "settings/address.h"
#include "settings/registry.h"
#include "settings/settings_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckValues(const platform::windows::Settings& settings)
{
    for (const char* variable : platform::settings::SettingsFileVariables()) {
        const char* value = settings.Lookup(variable);
        if (!value)
            continue;
        const std::string_view text(value);
        // The file's lines end at CR or LF; the address's parameters hold neither.
        if (text.find_first_of("\r\n") != std::string_view::npos)
            std::abort();
        (void)settings.Describe(variable);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto none = [](const char*) -> const char* { return nullptr; };
    const std::vector<const char*> known = platform::settings::SettingsFileVariables();

    std::vector<std::string> warnings;
    const platform::windows::Settings file(none, known, "3DValdrune.ini", input, warnings);
    CheckValues(file);

    warnings.clear();
    const std::string text = platform::settings::AddressAsSettingsText(input, "the address", warnings);
    if (text.find('\0') != std::string::npos || text.find('\r') != std::string::npos)
        std::abort();
    std::string_view query = input;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    query = query.substr(0, query.find('#'));
    // One line a parameter; an empty one after the last separator may give none.
    const size_t separators =
        size_t(std::count_if(query.begin(), query.end(), [](char c) { return c == '&' || c == ';'; }));
    const size_t lines = size_t(std::count(text.begin(), text.end(), '\n'));
    if (query.empty() ? lines != 0 : lines < separators || lines > separators + 1)
        std::abort();
    const platform::windows::Settings address(none, known, "the address", text, warnings);
    CheckValues(address);
    return 0;
}
