#include "x_file_writer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace xfile {

XFileWriter::XFileWriter(XEncoding encoding, bool doubles)
    : encoding_(encoding),
      doubles_(doubles),
      binary_(encoding == XEncoding::Binary || encoding == XEncoding::CompressedBinary)
{
}

void XFileWriter::Word(uint16_t v)
{
    // Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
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

void XFileWriter::Template(const std::string& name, const std::string& guidText)
{
    if (!binary_) {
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
        body_ += type + (name.empty() ? "" : " " + name) + " {\n";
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
        body_ += "}\n";
        return;
    }
    Word(11);
}

void XFileWriter::Integers(const std::vector<uint32_t>& values)
{
    if (!binary_) {
        for (uint32_t v : values) body_ += std::to_string(v) + ";";
        body_ += "\n";
        return;
    }
    Word(6);
    Dword(uint32_t(values.size()));
    for (uint32_t v : values) Dword(v);
}

void XFileWriter::Floats(const std::vector<double>& values)
{
    if (!binary_) {
        char text[64];
        for (double v : values) {
            std::snprintf(text, sizeof text, doubles_ ? "%.9f;" : "%.6f;", v);
            body_ += text;
        }
        body_ += "\n";
        return;
    }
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

void XFileWriter::String(const std::string& value)
{
    if (!binary_) {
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
        body_ += "{ " + name + " }\n";
        return;
    }
    Word(10);
    Name(name);
    Word(11);
}

// Appended as it stands in either encoding, with no indent or token, so the caller supplies bytes
// that fit the encoding in use.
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
    // Always 16 bytes (8 + 4 + 4), and left uncompressed in every encoding; CompressMsZip counts
    // these 16 in its total.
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
    // 32768 is also deflate's window size, so a whole previous chunk can serve as the dictionary,
    // and the chunk length fits its 16-bit field.
    if (chunkSize == 0 || chunkSize > 32768)
        throw std::invalid_argument("MSZIP chunks hold 1 to 32768 bytes");
    std::vector<uint8_t> out;
    // The unpacked size of the whole file, header included: a 40000-byte body gives 40016. An
    // empty body gives these four bytes and no chunks.
    const uint32_t total = uint32_t(body.size() + 16);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(total >> (8 * i)));
    const auto* data = reinterpret_cast<const Bytef*>(body.data());
    for (size_t start = 0; start < body.size(); start += chunkSize) {
        const size_t n = std::min(chunkSize, body.size() - start);
        z_stream s;
        std::memset(&s, 0, sizeof s);
        // Negative window bits select raw deflate, without zlib's header and checksum; the "CK"
        // mark takes their place. A new stream per chunk makes each one end by itself.
        if (deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2 failed");
        // Each later chunk may refer back into the one before it, so a reader must unpack them in
        // order and keep the previous output. With 32768-byte chunks, a 40000-byte body has a
        // second chunk of 7232 bytes primed with the first 32768. The dictionary has to be set
        // before deflate runs.
        if (start > 0) {
            const size_t previous = std::min(chunkSize, start);
            deflateSetDictionary(&s, data + start - previous, uInt(previous));
        }
        // deflateBound gives the worst case for n bytes, so a single Z_FINISH call can complete
        // the stream; the 2 extra bytes hold "CK".
        std::vector<uint8_t> packed(deflateBound(&s, uLong(n)) + 2);
        packed[0] = 'C';
        packed[1] = 'K';
        s.next_in = const_cast<Bytef*>(data + start);
        s.avail_in = uInt(n);
        s.next_out = packed.data() + 2;
        s.avail_out = uInt(packed.size() - 2);
        const int rc = deflate(&s, Z_FINISH);
        // Counts the "CK" too, because avail_out started 2 below the buffer size.
        const size_t packedSize = packed.size() - s.avail_out;
        // Released before the result is checked, so the throw below does not leak the stream.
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

}  // namespace xfile
