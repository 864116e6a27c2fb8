// Writes .x files token by token in any of the four encodings, for test
// fixtures, fuzz seeds and benchmark inputs. The same calls give equivalent
// text and binary files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace xfile {

enum class XEncoding { Text, Binary, CompressedText, CompressedBinary };

class XFileWriter {
public:
    XFileWriter(XEncoding encoding, bool doubles);

    // template NAME { <GUID> ... }: a declaration with no members, as readers skip them anyway.
    void Template(const std::string& name, const std::string& guidText);
    // TYPE [NAME] {
    void Begin(const std::string& type, const std::string& name = std::string());
    // }
    void End();
    // Integers of one member: "a;b;c;" in text, an INTEGER_LIST in binary.
    void Integers(const std::vector<uint32_t>& values);
    void Floats(const std::vector<double>& values);
    void String(const std::string& value);
    // { NAME }
    void Reference(const std::string& name);
    // Raw text appended as is (text encodings only), for malformed fixtures.
    void RawText(const std::string& text);

    // The whole file: header, then the body (compressed in chunks of at most
    // chunkSize bytes, each deflated with the previous one as dictionary).
    std::vector<uint8_t> Finish(size_t chunkSize = 32768) const;

private:
    void Word(uint16_t v);
    void Dword(uint32_t v);
    void Name(const std::string& name);

    XEncoding encoding_;
    bool doubles_;
    bool binary_;
    std::string body_;
};

// MSZIP-compresses a body as a compressed .x file stores it after its header.
std::vector<uint8_t> CompressMsZip(const std::string& body, size_t chunkSize);

}  // namespace xfile
