#include "settings/settings_file.h"

#include "settings/setting_values.h"

#include <algorithm>
#include <cctype>

namespace platform::windows {
namespace {

constexpr std::string_view kPrefix = "VALDRUNE_";

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string SettingName(std::string_view variable)
{
    if (variable.substr(0, kPrefix.size()) == kPrefix)
        variable.remove_prefix(kPrefix.size());
    std::string name(variable);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

Settings::Settings(std::function<const char*(const char*)> environment, const std::vector<const char*>& known,
                   std::string fileName, std::string_view text, std::vector<std::string>& warnings)
    : environment_(std::move(environment)), fileName_(std::move(fileName))
{
    if (text.find('\0') != std::string_view::npos) {
        warnings.push_back(fileName_ + " is not plain text (saved as UTF-16?); none of its settings are read");
        return;
    }
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom)
        text.remove_prefix(kBom.size());
    std::string names;
    for (const char* variable : known) names += (names.empty() ? "" : ", ") + SettingName(variable);

    int number = 0;
    while (!text.empty()) {
        ++number;
        // Lines end with CR LF, LF or CR alone (old editors' files).
        const size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n')
            ++next;
        text.remove_prefix(next);
        line = Trimmed(line);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        const std::string where = fileName_ + " line " + std::to_string(number) + ": ";
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            warnings.push_back(where + settings::Quoted(std::string(line).c_str()) +
                               " is not name=value; the line is skipped");
            continue;
        }
        const std::string_view name = Trimmed(line.substr(0, equals));
        const auto variable = std::find_if(known.begin(), known.end(),
                                           [name](const char* v) { return SameIgnoringCase(name, SettingName(v)); });
        if (variable == known.end()) {
            warnings.push_back(where + settings::Quoted(std::string(name).c_str()) +
                               " is not a setting (the settings are " + names + "); the line is skipped");
            continue;
        }
        const auto [it, added] =
            entries_.emplace(*variable, Entry{std::string(Trimmed(line.substr(equals + 1))), number});
        if (!added) {
            warnings.push_back(where + SettingName(*variable) + " was already set on line " +
                               std::to_string(it->second.line) + "; the line is skipped");
        }
    }
}

const Settings::Entry* Settings::FromFile(const char* variable) const
{
    const char* fromEnvironment = environment_ ? environment_(variable) : nullptr;
    if (fromEnvironment && *fromEnvironment)
        return nullptr;
    const auto it = entries_.find(variable);
    return it == entries_.end() ? nullptr : &it->second;
}

const char* Settings::Lookup(const char* variable) const
{
    if (const Entry* entry = FromFile(variable))
        return entry->value.c_str();
    return environment_ ? environment_(variable) : nullptr;
}

std::string Settings::Describe(const char* variable) const
{
    if (const Entry* entry = FromFile(variable))
        return fileName_ + " line " + std::to_string(entry->line) + ": " + SettingName(variable);
    return variable;
}

}  // namespace platform::windows
