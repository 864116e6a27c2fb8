// PNG, JPEG and TGA: the header checks made before the image backend decodes
// the file (image_backend.h). The image size is read from the header here
// first, so that a file claiming a huge image is refused before the library
// allocates for it.
#include "d3dx9/texture/image_backend.h"
#include "d3dx9/texture/image_formats.h"

#include <cstring>

namespace platform::d3dx9 {
namespace {

bool Fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

uint32_t ReadBe16(const uint8_t* p)
{
    return (uint32_t(p[0]) << 8) | p[1];
}
uint32_t ReadBe32(const uint8_t* p)
{
    return (ReadBe16(p) << 16) | ReadBe16(p + 2);
}
uint32_t ReadLe16(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8);
}

// Finds the frame header (SOFn) of a JPEG stream and reads its size.
bool JpegSize(const uint8_t* data, size_t size, uint32_t& width, uint32_t& height)
{
    size_t pos = 2;
    while (pos + 4 <= size) {
        if (data[pos] != 0xFF)
            return false;
        const uint8_t marker = data[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            pos += 2;
            continue;
        }
        const uint32_t length = ReadBe16(data + pos + 2);
        if (length < 2)
            return false;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (pos + 9 > size)
                return false;
            height = ReadBe16(data + pos + 5);
            width = ReadBe16(data + pos + 7);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        pos += 2 + size_t(length);
    }
    return false;
}

}  // namespace

// The length of the PNG stream up to and including its IEND chunk, or 0 when
// a chunk runs past the end of the data or there is no IEND.
size_t PngLength(const uint8_t* data, size_t size)
{
    size_t pos = 8;
    while (size - pos >= 12) {
        const uint64_t length = ReadBe32(data + pos);
        if (length > size - pos - 12)
            return 0;
        const bool end = std::memcmp(data + pos + 4, "IEND", 4) == 0;
        pos += size_t(length) + 12;
        if (end)
            return pos;
    }
    return 0;
}

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& image, std::string& error)
{
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return Fail(error, "PNG: no header");
    if (!PlausibleExpandedSize(ReadBe32(data + 16), ReadBe32(data + 20), size))
        return Fail(error, "PNG: bad or implausible size");
    // The backend's PNG reader (SDL2_image) ignores short reads, so libpng
    // would go on parsing stale bytes past the end of a truncated file (a loop
    // on a damaged chunk has been seen). Only complete chunk sequences are
    // passed.
    const size_t length = PngLength(data, size);
    if (length == 0)
        return Fail(error, "PNG: truncated chunk or no end chunk");
    return DecodeWithBackend(BackendImageFormat::kPng, data, length, image, error);
}

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& image, std::string& error)
{
    uint32_t width = 0;
    uint32_t height = 0;
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8 || !JpegSize(data, size, width, height))
        return Fail(error, "JPEG: no frame header");
    if (!PlausibleExpandedSize(width, height, size))
        return Fail(error, "JPEG: bad or implausible size");
    return DecodeWithBackend(BackendImageFormat::kJpeg, data, size, image, error);
}

// TGA has no signature: the header must describe a supported image type
// with a sensible depth.
bool LooksLikeTga(const uint8_t* data, size_t size)
{
    if (size < 18)
        return false;
    const uint8_t colourMapType = data[1];
    const uint8_t imageType = data[2];
    const uint8_t depth = data[16];
    if (colourMapType > 1)
        return false;
    switch (imageType) {
        case 1:
        case 9:
            if (colourMapType != 1 || depth != 8)
                return false;
            break;
        case 2:
        case 10:
            if (depth != 15 && depth != 16 && depth != 24 && depth != 32)
                return false;
            break;
        case 3:
        case 11:
            if (depth != 8)
                return false;
            break;
        default:
            return false;
    }
    return ReadLe16(data + 12) != 0 && ReadLe16(data + 14) != 0;
}

bool DecodeTga(const uint8_t* data, size_t size, DecodedImage& image, std::string& error)
{
    if (!LooksLikeTga(data, size))
        return Fail(error, "TGA: unrecognised header");
    const uint32_t width = ReadLe16(data + 12);
    const uint32_t height = ReadLe16(data + 14);
    const uint8_t imageType = data[2];
    if (imageType < 9) {
        const uint64_t needed = 18 + uint64_t(data[0]) + uint64_t(width) * height * ((data[16] + 7) / 8);
        if (width > kMaxImageSide || height > kMaxImageSide || needed > size)
            return Fail(error, "TGA: truncated or too large");
    } else if (!PlausibleExpandedSize(width, height, size)) {
        return Fail(error, "TGA: implausible size");
    }
    return DecodeWithBackend(BackendImageFormat::kTga, data, size, image, error);
}

}  // namespace platform::d3dx9
