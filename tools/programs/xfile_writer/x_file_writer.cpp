#include "x_file_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace xfile_writer {
namespace {

// Array elements are separated by ',' and the array ends with ';', after each
// element's own closing ';' when it is a struct.
const char* ArraySeparator(size_t index, size_t count)
{
    return index + 1 < count ? "," : ";";
}

}  // namespace

XFileWriter::XFileWriter(XEncoding encoding, bool doubles)
    : encoding_(encoding),
      doubles_(doubles),
      binary_(encoding == XEncoding::Binary || encoding == XEncoding::CompressedBinary)
{
    if (!binary_)
        body_ = "\n";
}

std::string TextNumber(double value, bool doubles)
{
    // Room for the largest double in full: 309 digits before the point.
    char text[400];
    std::snprintf(text, sizeof text, doubles ? "%.9f" : "%.6f", value);
    std::string result = text;
    if (result[0] == '-' && result.find_first_not_of("0.", 1) == std::string::npos)
        result.erase(0, 1);
    return result;
}

void XFileWriter::Word(uint16_t v)
{
    body_.push_back(char(v & 0xFF));
    body_.push_back(char(v >> 8));
}

void XFileWriter::Dword(uint32_t v)
{
    for (int i = 0; i < 4; ++i) body_.push_back(char((v >> (8 * i)) & 0xFF));
}

void XFileWriter::Name(const std::string& name)
{
    Word(1);
    Dword(uint32_t(name.size()));
    body_ += name;
}

void XFileWriter::Indent()
{
    body_.append(depth_ * 2, ' ');
}

void XFileWriter::IntegerList(const std::vector<uint32_t>& values)
{
    Word(6);
    Dword(uint32_t(values.size()));
    for (uint32_t v : values) Dword(v);
}

void XFileWriter::FloatList(const std::vector<double>& values)
{
    Word(7);
    Dword(uint32_t(values.size()));
    for (double v : values) {
        if (doubles_) {
            char bytes[8];
            std::memcpy(bytes, &v, 8);
            body_.append(bytes, 8);
        } else {
            const float f = float(v);
            char bytes[4];
            std::memcpy(bytes, &f, 4);
            body_.append(bytes, 4);
        }
    }
}

void XFileWriter::Template(const std::string& name, const std::string& guidText)
{
    if (!binary_) {
        Indent();
        body_ += "template " + name + " {\n <" + guidText + ">\n [...]\n}\n";
        return;
    }
    Word(31);
    Name(name);
    Word(10);
    Word(5);
    body_.append(16, '\x11');
    Word(14);
    Word(18);
    Word(18);
    Word(18);
    Word(15);
    Word(11);
}

void XFileWriter::Begin(const std::string& type, const std::string& name)
{
    if (!binary_) {
        Indent();
        body_ += type + (name.empty() ? "" : " " + name) + " {\n";
        ++depth_;
        return;
    }
    Name(type);
    if (!name.empty())
        Name(name);
    Word(10);
}

void XFileWriter::End()
{
    if (!binary_) {
        if (depth_ > 0)
            --depth_;
        Indent();
        body_ += "}\n";
        return;
    }
    Word(11);
}

void XFileWriter::Integers(const std::vector<uint32_t>& values)
{
    if (!binary_) {
        Indent();
        for (uint32_t v : values) body_ += std::to_string(v) + ";";
        body_ += "\n";
        return;
    }
    IntegerList(values);
}

void XFileWriter::Floats(const std::vector<double>& values)
{
    if (!binary_) {
        Indent();
        for (double v : values) body_ += TextNumber(v, doubles_) + ";";
        body_ += "\n";
        return;
    }
    FloatList(values);
}

void XFileWriter::FloatRecords(const std::vector<double>& values, size_t width)
{
    if (width == 0 || values.size() % width != 0)
        throw std::invalid_argument("FloatRecords needs whole records");
    if (binary_) {
        FloatList(values);
        return;
    }
    const size_t count = values.size() / width;
    for (size_t r = 0; r < count; ++r) {
        Indent();
        for (size_t i = 0; i < width; ++i) body_ += TextNumber(values[r * width + i], doubles_) + ";";
        body_ += ArraySeparator(r, count);
        body_ += "\n";
    }
}

void XFileWriter::IntegerArray(const std::vector<uint32_t>& values)
{
    if (binary_) {
        IntegerList(values);
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        Indent();
        body_ += std::to_string(values[i]) + ArraySeparator(i, values.size()) + "\n";
    }
}

void XFileWriter::FaceArray(const std::vector<std::vector<uint32_t>>& faces)
{
    if (binary_) {
        std::vector<uint32_t> flat;
        for (const std::vector<uint32_t>& face : faces) {
            flat.push_back(uint32_t(face.size()));
            flat.insert(flat.end(), face.begin(), face.end());
        }
        IntegerList(flat);
        return;
    }
    for (size_t f = 0; f < faces.size(); ++f) {
        Indent();
        body_ += std::to_string(faces[f].size()) + ";";
        for (size_t i = 0; i < faces[f].size(); ++i) body_ += (i > 0 ? "," : "") + std::to_string(faces[f][i]);
        body_ += std::string(";") + ArraySeparator(f, faces.size()) + "\n";
    }
}

void XFileWriter::Matrix(const std::array<double, 16>& values)
{
    if (binary_) {
        FloatList(std::vector<double>(values.begin(), values.end()));
        return;
    }
    // The array's ';' and then the Matrix4x4's own.
    for (size_t i = 0; i < 16; ++i) {
        if (i % 4 == 0)
            Indent();
        body_ += TextNumber(values[i], doubles_);
        body_ += i + 1 < 16 ? (i % 4 == 3 ? ",\n" : ",") : ";;\n";
    }
}

void XFileWriter::BlankLine()
{
    if (!binary_)
        body_ += "\n";
}

void XFileWriter::String(const std::string& value)
{
    if (!binary_) {
        Indent();
        body_ += "\"" + value + "\";\n";
        return;
    }
    Word(2);
    Dword(uint32_t(value.size()));
    body_ += value;
    Word(20);
}

void XFileWriter::Reference(const std::string& name)
{
    if (!binary_) {
        Indent();
        body_ += "{ " + name + " }\n";
        return;
    }
    Word(10);
    Name(name);
    Word(11);
}

void XFileWriter::RawText(const std::string& text)
{
    body_ += text;
}

std::vector<uint8_t> XFileWriter::Finish(size_t chunkSize) const
{
    const char* format = encoding_ == XEncoding::Text             ? "txt "
                         : encoding_ == XEncoding::Binary         ? "bin "
                         : encoding_ == XEncoding::CompressedText ? "tzip"
                                                                  : "bzip";
    std::string header = std::string("xof 0303") + format + (doubles_ ? "0064" : "0032");
    std::vector<uint8_t> out(header.begin(), header.end());
    if (encoding_ == XEncoding::Text || encoding_ == XEncoding::Binary) {
        out.insert(out.end(), body_.begin(), body_.end());
        return out;
    }
    const std::vector<uint8_t> packed = CompressMsZip(body_, chunkSize);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

std::vector<uint8_t> CompressMsZip(const std::string& body, size_t chunkSize)
{
    if (chunkSize == 0 || chunkSize > 32768)
        throw std::invalid_argument("MSZIP chunks hold 1 to 32768 bytes");
    std::vector<uint8_t> out;
    const uint32_t total = uint32_t(body.size() + 16);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(total >> (8 * i)));
    const auto* data = reinterpret_cast<const Bytef*>(body.data());
    for (size_t start = 0; start < body.size(); start += chunkSize) {
        const size_t n = std::min(chunkSize, body.size() - start);
        z_stream s;
        std::memset(&s, 0, sizeof s);
        if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2 failed");
        if (start > 0) {
            const size_t previous = std::min(chunkSize, start);
            deflateSetDictionary(&s, data + start - previous, uInt(previous));
        }
        std::vector<uint8_t> packed(deflateBound(&s, uLong(n)) + 2);
        packed[0] = 'C';
        packed[1] = 'K';
        s.next_in = const_cast<Bytef*>(data + start);
        s.avail_in = uInt(n);
        s.next_out = packed.data() + 2;
        s.avail_out = uInt(packed.size() - 2);
        const int rc = deflate(&s, Z_FINISH);
        const size_t packedSize = packed.size() - s.avail_out;
        deflateEnd(&s);
        if (rc != Z_STREAM_END || packedSize > 0xFFFF)
            throw std::runtime_error("deflate failed");
        out.push_back(uint8_t(n & 0xFF));
        out.push_back(uint8_t(n >> 8));
        out.push_back(uint8_t(packedSize & 0xFF));
        out.push_back(uint8_t(packedSize >> 8));
        out.insert(out.end(), packed.begin(), packed.begin() + packedSize);
    }
    return out;
}

}  // namespace xfile_writer
