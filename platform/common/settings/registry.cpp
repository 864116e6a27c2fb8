#include "settings/registry.h"

#include "settings/setting_values.h"

#include <cassert>
#include <cstdlib>

namespace platform::settings {
namespace {

// The value, or null when it is unset or empty.
const char* ValueOf(const Setting& setting, const Source& source)
{
    const char* value = source.lookup ? source.lookup(setting.name) : std::getenv(setting.name);
    return IsUnset(value) ? nullptr : value;
}

std::string Kept(const Setting& setting)
{
    std::string kept = setting.kept;
    const size_t at = kept.find("%u");
    if (at != std::string::npos)
        kept.replace(at, 2, std::to_string(setting.defaultValue));
    return kept;
}

void Warn(const Setting& setting, const Source& source, const char* value, const std::string& problem,
          std::vector<std::string>& warnings)
{
    const std::string name = source.describe ? source.describe(setting.name) : std::string(setting.name);
    warnings.push_back(name + "=" + Quoted(value) + " " + problem + "; " + Kept(setting));
}

}  // namespace

std::optional<bool> ReadSwitch(const Setting& setting, const Source& source, std::vector<std::string>& warnings)
{
    assert(setting.form == Form::kSwitch);
    const char* value = ValueOf(setting, source);
    bool on = false;
    if (!value)
        return std::nullopt;
    if (ParseSwitch(value, on))
        return on;
    Warn(setting, source, value, "is neither 0 nor 1", warnings);
    return std::nullopt;
}

std::optional<unsigned> ReadWhole(const Setting& setting, const Source& source, std::vector<std::string>& warnings)
{
    assert(setting.form == Form::kWhole);
    const char* value = ValueOf(setting, source);
    unsigned number = 0;
    if (!value)
        return std::nullopt;
    if (ParseWhole(value, setting.max, number))
        return number;
    Warn(setting, source, value, "is not a whole number from 0 to " + std::to_string(setting.max), warnings);
    return std::nullopt;
}

std::optional<unsigned> ReadChoice(const Setting& setting, const Source& source, std::vector<std::string>& warnings)
{
    assert(setting.form == Form::kChoice);
    const char* value = ValueOf(setting, source);
    if (!value)
        return std::nullopt;
    for (unsigned number = 0; number <= setting.max; ++number) {
        if (ChoiceWord(setting, number) == value)
            return number;
    }
    std::string words;
    for (unsigned number = 0; number <= setting.max; ++number)
        words += (number == 0 ? "" : number == setting.max ? " or " : ", ") + ChoiceWord(setting, number);
    Warn(setting, source, value, "is not " + words, warnings);
    return std::nullopt;
}

std::string ChoiceWord(const Setting& setting, unsigned number)
{
    const std::string choices = setting.choices;
    size_t start = 0;
    for (unsigned i = 0; i < number && start != std::string::npos; ++i) {
        start = choices.find('|', start);
        if (start != std::string::npos)
            ++start;
    }
    if (start == std::string::npos || start >= choices.size())
        return "";
    return choices.substr(start, choices.find('|', start) - start);
}

const char* ReadFileName(const Setting& setting, const Source& source)
{
    assert(setting.form == Form::kFileName);
    return ValueOf(setting, source);
}

std::vector<const char*> SettingsFileVariables()
{
    std::vector<const char*> names;
    for (const Setting* setting : kAll) {
        if (setting->inSettingsFile)
            names.push_back(setting->name);
    }
    return names;
}

}  // namespace platform::settings
