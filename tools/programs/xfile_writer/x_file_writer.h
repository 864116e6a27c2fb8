// Writes .x files token by token in any of the four encodings: the game's
// default meshes, test fixtures, fuzz seeds and benchmark inputs. The same
// calls give equivalent text and binary files. Text is laid out for reading:
// the header on a line of its own, two spaces of indent per open object.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace xfile_writer {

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
    // An array of records of width floats each (vectors, coordinates), one
    // record per line in text: "x;y;z;," and "x;y;z;;" after the last. A
    // single record is a nested struct member: "r;g;b;a;;".
    void FloatRecords(const std::vector<double>& values, size_t width);
    // An array of integers, one per line in text: "a," and "z;" after the last.
    void IntegerArray(const std::vector<uint32_t>& values);
    // An array of polygons (MeshFace), one per line in text: "3;0,1,2;,".
    void FaceArray(const std::vector<std::vector<uint32_t>>& faces);
    // A Matrix4x4, row by row: four lines of four in text.
    void Matrix(const std::array<double, 16>& values);
    // An empty line in text; nothing in binary.
    void BlankLine();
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
    void IntegerList(const std::vector<uint32_t>& values);
    void FloatList(const std::vector<double>& values);
    void Indent();

    XEncoding encoding_;
    bool doubles_;
    bool binary_;
    std::string body_;
    // Objects open at this point of the text.
    size_t depth_ = 0;
};

// A number as text .x files hold it: fixed, six decimals (nine for files of
// 64-bit floats), never a negative zero such as "-0.000000".
std::string TextNumber(double value, bool doubles);

// MSZIP-compresses a body as a compressed .x file stores it after its header.
std::vector<uint8_t> CompressMsZip(const std::string& body, size_t chunkSize);

}  // namespace xfile_writer
