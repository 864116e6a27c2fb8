// Splits the body of a .x file (after the 16-byte header, decompressed if it
// was compressed) into tokens. Text and binary bodies give the same token
// kinds; the numbers of a binary INTEGER_LIST or FLOAT_LIST come out one
// token at a time so the object reader does not care about the encoding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::xfile {

enum class TokenKind : uint8_t {
    End,
    Name,
    String,
    Integer,
    Float,
    Guid,
    OpenBrace,
    CloseBrace,
    Comma,
    Semicolon,
    Template,
    Other,  // brackets, dots, angle brackets, type keywords: only met inside templates
    Error,
};

struct Token {
    TokenKind kind = TokenKind::End;
    // Name and String: the characters as written (no escape processing).
    std::string_view text;
    // Integer: the value; Float: the value (integers also fill it).
    int64_t integer = 0;
    double number = 0.0;
    // Byte offset of the token in the body, for messages.
    size_t offset = 0;
};

class XTokenizer {
public:
    // binary: the body is a binary token stream; doubles: binary float lists hold
    // 8-byte values instead of 4-byte ones.
    XTokenizer(const uint8_t* data, size_t size, bool binary, bool doubles);

    Token Next();
    // Like Next, but skips commas and semicolons: data members are separated
    // by them in many inconsistent ways in files written by real exporters.
    Token NextSkippingSeparators();

    // Fast paths for runs of numbers: up to max numbers straight out of a
    // binary list, or out of text skipping only blanks and separators. They
    // stop early (possibly at 0) where Next has to take over.
    size_t TakeFloats(float* out, size_t max);
    size_t TakeIntegers(uint32_t* out, size_t max);

    // Skips blanks, comments and separators, then gives the offset where the
    // next value starts: the place to name in a message about that value.
    size_t SkipToValue();

    bool Binary() const { return binary_; }
    size_t Offset() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    // Fewest bytes one number can take in this encoding, for bounding counts.
    size_t MinBytesPerNumber() const { return binary_ ? 4 : 2; }
    // Messages give binary offsets as "<label> N" with N = base + offset.
    void SetOffsetLabel(const char* label, size_t base)
    {
        offsetLabel_ = label;
        offsetBase_ = base;
    }
    // "line N" for text, "byte offset N" for binary, with the offset of a token.
    std::string Where(size_t offset) const;
    // Why the last Error token was produced.
    const std::string& ErrorText() const { return error_; }

private:
    Token NextText();
    Token NextBinary();
    Token Fail(size_t offset, std::string why);
    bool TakeTextNumber(double& value, int64_t& integer, bool& isInteger);

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool binary_;
    bool doubles_;
    // Pending numbers of a binary list.
    uint32_t listLeft_ = 0;
    bool listFloat_ = false;
    std::string error_;
    const char* offsetLabel_ = "byte offset";
    size_t offsetBase_ = 0;
};

}  // namespace platform::xfile
