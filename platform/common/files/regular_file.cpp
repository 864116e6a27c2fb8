// What both systems' file reads share.
#include "files/regular_file.h"

#include <d3dx9.h>

#include <cstdio>

namespace platform::files {
namespace {

// The length of the valid UTF-8 sequence at `p` (at most `left` bytes), or 0.
size_t Utf8Length(const unsigned char* p, size_t left)
{
    size_t length;
    uint32_t code;
    if (p[0] >= 0xC2 && p[0] <= 0xDF) {
        length = 2;
        code = p[0] & 0x1Fu;
    } else if (p[0] >= 0xE0 && p[0] <= 0xEF) {
        length = 3;
        code = p[0] & 0x0Fu;
    } else if (p[0] >= 0xF0 && p[0] <= 0xF4) {
        length = 4;
        code = p[0] & 0x07u;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (p[i] & 0x3Fu);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool invalid = (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF;
    // C1 controls (U+0080 to U+009F) act on terminals as their escapes do.
    const bool control = code <= 0x9F;
    return overlong || invalid || control ? 0 : length;
}

}  // namespace

std::string PrintableName(const std::string& name)
{
    constexpr size_t kLongest = 160;
    constexpr size_t kHead = 60;
    // Each character of the name as it is shown.
    std::vector<std::string> shown;
    size_t total = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(name.data());
    for (size_t i = 0; i < name.size();) {
        std::string piece;
        const size_t length = p[i] >= 0x80 ? Utf8Length(p + i, name.size() - i) : 0;
        if (length > 0) {
            piece.assign(name, i, length);
            i += length;
        } else {
            const unsigned char c = p[i++];
            if (c == '\n')
                piece = "\\n";
            else if (c == '\t')
                piece = "\\t";
            else if (c == '\r')
                piece = "\\r";
            else if (c < 0x20 || c >= 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(c));
                piece = escaped;
            } else {
                piece.assign(1, char(c));
            }
        }
        total += piece.size();
        shown.push_back(std::move(piece));
    }
    std::string result;
    if (total <= kLongest) {
        for (const std::string& piece : shown) result += piece;
        return result;
    }
    size_t head = 0;
    size_t used = 0;
    while (head < shown.size() && used + shown[head].size() <= kHead) used += shown[head++].size();
    size_t tail = shown.size();
    while (tail > head && used + shown[tail - 1].size() <= kLongest - 3) used += shown[--tail].size();
    for (size_t i = 0; i < head; ++i) result += shown[i];
    result += "...";
    for (size_t i = tail; i < shown.size(); ++i) result += shown[i];
    return result;
}

HRESULT LoaderResult(ReadStatus status)
{
    switch (status) {
        case ReadStatus::kOk:
            return D3D_OK;
        case ReadStatus::kTooLarge:
            return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
        case ReadStatus::kOutOfMemory:
            return E_OUTOFMEMORY;
        default:
            return D3DXERR_INVALIDDATA;
    }
}

}  // namespace platform::files
