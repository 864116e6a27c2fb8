#include "settings/setting_values.h"

namespace platform::settings {

bool IsUnset(const char* value)
{
    return !value || !*value;
}

bool ParseWhole(const char* text, unsigned max, unsigned& out)
{
    unsigned value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + unsigned(*p - '0');
        if (value > max)
            return false;
    }
    out = value;
    return true;
}

bool ParseSwitch(const char* text, bool& out)
{
    if (text[0] != '\0' && text[1] == '\0' && (text[0] == '0' || text[0] == '1')) {
        out = text[0] == '1';
        return true;
    }
    return false;
}

std::string Quoted(const char* value)
{
    constexpr size_t kShown = 40;
    std::string quoted = "\"";
    size_t i = 0;
    for (; value[i] && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        quoted += c >= 0x20 && c < 0x7f ? char(c) : '?';
    }
    quoted += value[i] ? "...\"" : "\"";
    return quoted;
}

}  // namespace platform::settings
