#include "mszip.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace platform::xfile {
namespace {

constexpr size_t kHeaderSize = 16;

std::string At(size_t offset)
{
    return " at byte offset " + std::to_string(offset + kHeaderSize);
}

}  // namespace

bool InflateMsZip(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& error)
{
    out.clear();
    if (size < 4) {
        error = "compressed body has no size field" + At(0);
        return false;
    }
    const uint32_t total =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    if (total < kHeaderSize || total - kHeaderSize > kMaxDecompressedSize) {
        error = "implausible decompressed size " + std::to_string(total) + At(0);
        return false;
    }
    const size_t expected = total - kHeaderSize;
    // Deflate cannot expand more than about 1032:1; never reserve more than the
    // input could produce.
    out.reserve(std::min<size_t>(expected, size * 1032));

    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        error = "cannot initialise zlib";
        return false;
    }
    size_t pos = 4;
    size_t previousStart = 0;
    size_t previousSize = 0;
    bool ok = true;
    while (pos < size && out.size() < expected) {
        if (size - pos < 4) {
            error = "truncated chunk header" + At(pos);
            ok = false;
            break;
        }
        const size_t chunkOut = size_t(data[pos]) | size_t(data[pos + 1]) << 8;
        const size_t chunkIn = size_t(data[pos + 2]) | size_t(data[pos + 3]) << 8;
        const size_t chunkPos = pos;
        pos += 4;
        if (chunkIn < 2 || chunkIn > size - pos) {
            error = "chunk of " + std::to_string(chunkIn) + " compressed bytes runs past the end" + At(chunkPos);
            ok = false;
            break;
        }
        if (data[pos] != 'C' || data[pos + 1] != 'K') {
            error = "chunk does not start with CK" + At(pos);
            ok = false;
            break;
        }
        if (chunkOut > expected - out.size()) {
            error = "chunk output exceeds the declared size" + At(chunkPos);
            ok = false;
            break;
        }
        inflateReset(&stream);
        if (previousSize > 0 && inflateSetDictionary(&stream, out.data() + previousStart, uInt(previousSize)) != Z_OK) {
            error = "cannot set chunk dictionary" + At(chunkPos);
            ok = false;
            break;
        }
        const size_t start = out.size();
        out.resize(start + chunkOut);
        stream.next_in = const_cast<Bytef*>(data + pos + 2);
        stream.avail_in = uInt(chunkIn - 2);
        stream.next_out = out.data() + start;
        stream.avail_out = uInt(chunkOut);
        const int rc = inflate(&stream, Z_FINISH);
        if (rc != Z_STREAM_END || stream.avail_out != 0) {
            error = std::string("corrupt deflate data (") + (stream.msg ? stream.msg : "size mismatch") + ")" +
                    At(chunkPos);
            ok = false;
            break;
        }
        previousStart = start;
        previousSize = chunkOut;
        pos += chunkIn;
    }
    inflateEnd(&stream);
    if (!ok)
        out.clear();
    return ok;
}

}  // namespace platform::xfile
