#include "settings/address.h"

#include "settings/setting_values.h"

namespace platform::settings {
namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// '+' is a space; "%XX" the byte XX; a '%' not followed by two hex digits
// stands for itself, as browsers take it.
std::string Decoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            out += char(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string AddressAsSettingsText(std::string_view query, const std::string& what, std::vector<std::string>& warnings)
{
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    // A fragment ("#...") is not part of the query.
    query = query.substr(0, query.find('#'));
    std::string text;
    int number = 0;
    while (!query.empty()) {
        const size_t end = query.find_first_of("&;");
        const std::string_view parameter = query.substr(0, end);
        query.remove_prefix(end == std::string_view::npos ? query.size() : end + 1);
        ++number;
        const std::string decoded = Decoded(parameter);
        if (decoded.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            warnings.push_back(what + " line " + std::to_string(number) + ": " + Quoted(decoded.c_str()) +
                               " holds a line break or a NUL byte; the line is skipped");
            text += '\n';  // keeps the numbers of the lines after it
            continue;
        }
        text += decoded;
        text += '\n';
    }
    return text;
}

}  // namespace platform::settings
