#include "x_tokenizer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform::xfile {
namespace {

// Binary token codes of the .x format.
enum : uint16_t {
    kTokName = 1,
    kTokString = 2,
    kTokInteger = 3,
    kTokGuid = 5,
    kTokIntegerList = 6,
    kTokFloatList = 7,
    kTokOpenBrace = 10,
    kTokCloseBrace = 11,
    kTokOpenParen = 12,
    kTokDot = 18,
    kTokComma = 19,
    kTokSemicolon = 20,
    kTokTemplate = 31,
    kTokFirstKeyword = 40,
    kTokLastKeyword = 53,
};

inline bool IsNameChar(uint8_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.' || c == '+';
}

inline uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Exact powers of ten that a double holds without rounding.
const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Parses the whole of [p, end) as a decimal number. Returns false when the run
// is not a number (then it is a name). isInteger tells whether it had neither a
// fraction nor an exponent.
bool ParseNumber(const char* p, const char* end, double& value, int64_t& integer, bool& isInteger)
{
    const char* start = p;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    uint64_t mantissa = 0;
    int digits = 0;
    int exponent = 0;
    bool any = false;
    while (p < end && *p >= '0' && *p <= '9') {
        if (digits < 19) {
            mantissa = mantissa * 10 + uint64_t(*p - '0');
            if (mantissa)
                ++digits;
        } else {
            ++exponent;
        }
        any = true;
        ++p;
    }
    isInteger = true;
    if (p < end && *p == '.') {
        isInteger = false;
        ++p;
        while (p < end && *p >= '0' && *p <= '9') {
            if (digits < 19) {
                mantissa = mantissa * 10 + uint64_t(*p - '0');
                if (mantissa)
                    ++digits;
                --exponent;
            }
            any = true;
            ++p;
        }
    }
    if (!any)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        isInteger = false;
        ++p;
        bool expNegative = false;
        if (p < end && (*p == '-' || *p == '+')) {
            expNegative = *p == '-';
            ++p;
        }
        if (p == end || *p < '0' || *p > '9')
            return false;
        int e = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            if (e < 100000)
                e = e * 10 + (*p - '0');
            ++p;
        }
        exponent += expNegative ? -e : e;
    }
    if (p != end)
        return false;
    if (isInteger) {
        if (exponent != 0 || mantissa > uint64_t(INT64_MAX)) {
            isInteger = false;
        } else {
            integer = negative ? -int64_t(mantissa) : int64_t(mantissa);
            value = double(integer);
            return true;
        }
    }
    if (mantissa < (uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        double v = double(mantissa);
        v = exponent < 0 ? v / kPow10[-exponent] : v * kPow10[exponent];
        value = negative ? -v : v;
        return true;
    }
    // Rare long or extreme numbers: let the C library round them.
    std::string copy(start, end);
    value = std::strtod(copy.c_str(), nullptr);
    return true;
}

}  // namespace

XTokenizer::XTokenizer(const uint8_t* data, size_t size, bool binary, bool doubles)
    : data_(data), size_(size), binary_(binary), doubles_(doubles)
{
}

std::string XTokenizer::Where(size_t offset) const
{
    if (offset > size_)
        offset = size_;
    if (binary_)
        return std::string(offsetLabel_) + " " + std::to_string(offsetBase_ + offset);
    size_t line = 1;
    for (size_t i = 0; i < offset; ++i) line += data_[i] == '\n';
    return "line " + std::to_string(line);
}

Token XTokenizer::Fail(size_t offset, std::string why)
{
    error_ = std::move(why) + " at " + Where(offset);
    pos_ = size_;
    listLeft_ = 0;
    Token t;
    t.kind = TokenKind::Error;
    t.offset = offset;
    return t;
}

Token XTokenizer::Next()
{
    return binary_ ? NextBinary() : NextText();
}

Token XTokenizer::NextSkippingSeparators()
{
    for (;;) {
        Token t = Next();
        if (t.kind != TokenKind::Comma && t.kind != TokenKind::Semicolon)
            return t;
    }
}

size_t XTokenizer::SkipToValue()
{
    if (binary_) {
        while (listLeft_ == 0 && size_ - pos_ >= 2 && data_[pos_ + 1] == 0 &&
               (data_[pos_] == kTokComma || data_[pos_] == kTokSemicolon))
            pos_ += 2;
        return pos_;
    }
    while (pos_ < size_) {
        const uint8_t c = data_[pos_];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' || c == 0 || c == ',' ||
            c == ';') {
            ++pos_;
        } else if (c == '#' || (c == '/' && pos_ + 1 < size_ && data_[pos_ + 1] == '/')) {
            const void* eol = std::memchr(data_ + pos_, '\n', size_ - pos_);
            pos_ = eol ? size_t(static_cast<const uint8_t*>(eol) - data_) + 1 : size_;
        } else {
            break;
        }
    }
    return pos_;
}

bool XTokenizer::TakeTextNumber(double& value, int64_t& integer, bool& isInteger)
{
    size_t p = pos_;
    while (p < size_ && (data_[p] == ' ' || data_[p] == '\t' || data_[p] == '\r' || data_[p] == '\n' ||
                         data_[p] == ',' || data_[p] == ';'))
        ++p;
    if (p >= size_)
        return false;
    const uint8_t c = data_[p];
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'))
        return false;
    size_t end = p + 1;
    while (end < size_ && IsNameChar(data_[end])) ++end;
    const char* text = reinterpret_cast<const char*>(data_);
    if (!ParseNumber(text + p, text + end, value, integer, isInteger))
        return false;
    pos_ = end;
    return true;
}

size_t XTokenizer::TakeFloats(float* out, size_t max)
{
    if (!binary_) {
        // Plain numbers between separators; anything else (comments, names,
        // the end) is left to Next.
        size_t n = 0;
        double d;
        int64_t integer;
        bool isInteger;
        while (n < max && TakeTextNumber(d, integer, isInteger))
            out[n++] = d > FLT_MAX ? HUGE_VALF : d < -FLT_MAX ? -HUGE_VALF : float(d);
        return n;
    }
    if (listLeft_ == 0 || !listFloat_)
        return 0;
    const size_t n = std::min<size_t>(max, listLeft_);
    if (doubles_) {
        for (size_t i = 0; i < n; ++i) {
            double d;
            std::memcpy(&d, data_ + pos_ + i * 8, 8);
            out[i] = d > FLT_MAX ? HUGE_VALF : d < -FLT_MAX ? -HUGE_VALF : float(d);
        }
        pos_ += n * 8;
    } else {
        std::memcpy(out, data_ + pos_, n * 4);
        pos_ += n * 4;
    }
    listLeft_ -= uint32_t(n);
    return n;
}

size_t XTokenizer::TakeIntegers(uint32_t* out, size_t max)
{
    if (!binary_) {
        size_t n = 0;
        while (n < max) {
            const size_t start = pos_;
            double d;
            int64_t integer;
            bool isInteger;
            if (!TakeTextNumber(d, integer, isInteger))
                break;
            if (!isInteger || integer < 0 || integer > int64_t(UINT32_MAX)) {
                pos_ = start;
                break;
            }
            out[n++] = uint32_t(integer);
        }
        return n;
    }
    if (listLeft_ == 0 || listFloat_)
        return 0;
    const size_t n = std::min<size_t>(max, listLeft_);
    for (size_t i = 0; i < n; ++i) out[i] = ReadU32(data_ + pos_ + i * 4);
    pos_ += n * 4;
    listLeft_ -= uint32_t(n);
    return n;
}

Token XTokenizer::NextText()
{
    const char* text = reinterpret_cast<const char*>(data_);
    for (;;) {
        while (pos_ < size_ && (data_[pos_] == ' ' || data_[pos_] == '\t' || data_[pos_] == '\r' ||
                                data_[pos_] == '\n' || data_[pos_] == '\f' || data_[pos_] == '\v' || data_[pos_] == 0))
            ++pos_;
        if (pos_ >= size_) {
            Token t;
            t.offset = size_;
            return t;
        }
        const uint8_t c = data_[pos_];
        if (c == '#' || (c == '/' && pos_ + 1 < size_ && data_[pos_ + 1] == '/')) {
            const void* eol = std::memchr(data_ + pos_, '\n', size_ - pos_);
            pos_ = eol ? size_t(static_cast<const uint8_t*>(eol) - data_) + 1 : size_;
            continue;
        }
        break;
    }
    Token t;
    t.offset = pos_;
    const uint8_t c = data_[pos_];
    switch (c) {
        case '{':
            ++pos_;
            t.kind = TokenKind::OpenBrace;
            return t;
        case '}':
            ++pos_;
            t.kind = TokenKind::CloseBrace;
            return t;
        case ',':
            ++pos_;
            t.kind = TokenKind::Comma;
            return t;
        case ';':
            ++pos_;
            t.kind = TokenKind::Semicolon;
            return t;
        case '"': {
            const void* close = std::memchr(data_ + pos_ + 1, '"', size_ - pos_ - 1);
            if (!close)
                return Fail(t.offset, "unterminated string");
            const size_t end = size_t(static_cast<const uint8_t*>(close) - data_);
            t.kind = TokenKind::String;
            t.text = std::string_view(text + pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return t;
        }
        case '<': {
            // A GUID: <xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx>.
            size_t end = pos_ + 1;
            while (end < size_ && end - pos_ <= 64 && data_[end] != '>') ++end;
            if (end >= size_ || data_[end] != '>')
                return Fail(t.offset, "unterminated GUID");
            t.kind = TokenKind::Guid;
            t.text = std::string_view(text + pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return t;
        }
        default:
            break;
    }
    if (!IsNameChar(c)) {
        ++pos_;
        t.kind = TokenKind::Other;
        return t;
    }
    size_t end = pos_ + 1;
    while (end < size_ && IsNameChar(data_[end])) ++end;
    const char* begin = text + pos_;
    const size_t length = end - pos_;
    pos_ = end;
    const bool numeric = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
    bool isInteger = false;
    if (numeric && ParseNumber(begin, begin + length, t.number, t.integer, isInteger)) {
        t.kind = isInteger ? TokenKind::Integer : TokenKind::Float;
        return t;
    }
    t.text = std::string_view(begin, length);
    t.kind = t.text == "template" ? TokenKind::Template : TokenKind::Name;
    return t;
}

Token XTokenizer::NextBinary()
{
    Token t;
    if (listLeft_ > 0) {
        t.offset = pos_;
        --listLeft_;
        if (listFloat_) {
            t.kind = TokenKind::Float;
            if (doubles_) {
                std::memcpy(&t.number, data_ + pos_, 8);
                pos_ += 8;
            } else {
                float f;
                std::memcpy(&f, data_ + pos_, 4);
                t.number = f;
                pos_ += 4;
            }
        } else {
            t.kind = TokenKind::Integer;
            t.integer = ReadU32(data_ + pos_);
            t.number = double(t.integer);
            pos_ += 4;
        }
        return t;
    }
    for (;;) {
        t.offset = pos_;
        if (size_ - pos_ < 2) {
            if (pos_ != size_)
                return Fail(pos_, "truncated token");
            t.kind = TokenKind::End;
            return t;
        }
        const uint16_t code = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        switch (code) {
            case kTokName:
            case kTokString: {
                if (size_ - pos_ < 4)
                    return Fail(t.offset, "truncated name or string");
                const uint32_t length = ReadU32(data_ + pos_);
                pos_ += 4;
                if (length > size_ - pos_)
                    return Fail(t.offset, "name or string of " + std::to_string(length) + " bytes runs past the end");
                t.kind = code == kTokName ? TokenKind::Name : TokenKind::String;
                t.text = std::string_view(reinterpret_cast<const char*>(data_ + pos_), length);
                pos_ += length;
                // Writers store C strings with their terminating zero byte counted.
                while (!t.text.empty() && t.text.back() == '\0') t.text.remove_suffix(1);
                return t;
            }
            case kTokInteger:
                if (size_ - pos_ < 4)
                    return Fail(t.offset, "truncated integer");
                t.kind = TokenKind::Integer;
                t.integer = ReadU32(data_ + pos_);
                t.number = double(t.integer);
                pos_ += 4;
                return t;
            case kTokGuid:
                if (size_ - pos_ < 16)
                    return Fail(t.offset, "truncated GUID");
                t.kind = TokenKind::Guid;
                t.text = std::string_view(reinterpret_cast<const char*>(data_ + pos_), 16);
                pos_ += 16;
                return t;
            case kTokIntegerList:
            case kTokFloatList: {
                if (size_ - pos_ < 4)
                    return Fail(t.offset, "truncated list");
                const uint32_t count = ReadU32(data_ + pos_);
                pos_ += 4;
                const size_t width = code == kTokFloatList && doubles_ ? 8 : 4;
                if (count > (size_ - pos_) / width)
                    return Fail(t.offset, "list of " + std::to_string(count) + " numbers runs past the end");
                listLeft_ = count;
                listFloat_ = code == kTokFloatList;
                if (count > 0)
                    return NextBinary();
                continue;
            }
            case kTokOpenBrace:
                t.kind = TokenKind::OpenBrace;
                return t;
            case kTokCloseBrace:
                t.kind = TokenKind::CloseBrace;
                return t;
            case kTokComma:
                t.kind = TokenKind::Comma;
                return t;
            case kTokSemicolon:
                t.kind = TokenKind::Semicolon;
                return t;
            case kTokTemplate:
                t.kind = TokenKind::Template;
                return t;
            default:
                if ((code >= kTokOpenParen && code <= kTokDot) ||
                    (code >= kTokFirstKeyword && code <= kTokLastKeyword)) {
                    t.kind = TokenKind::Other;
                    return t;
                }
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", code);
                return Fail(t.offset, std::string("unknown binary token 0x") + hex);
        }
    }
}

}  // namespace platform::xfile
