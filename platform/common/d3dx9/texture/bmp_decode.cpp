// BMP reader. Accepts the variants Windows' own decoder reads: OS/2 1.x core
// headers (12 bytes), OS/2 2.x (64), BITMAPINFOHEADER (40), V4 (108) and V5
// (124); 1, 4 and 8-bit palettes, 16-bit 555 and bit-field masks, 24 and
// 32 bits; RLE4 and RLE8; top-down rows when uncompressed. 2-bit images,
// embedded JPEG/PNG, Huffman and RLE24 are refused.
#include "d3dx9/texture/image_formats.h"

#include <algorithm>
#include <cstring>

namespace platform::d3dx9 {
namespace {

enum : uint32_t { kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3 };

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

struct Header {
    uint32_t headerSize = 0;
    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint32_t bitCount = 0;
    uint32_t compression = kBiRgb;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    bool hasMasks = false;
    size_t paletteOffset = 0;
    size_t paletteEntrySize = 4;
};

bool Fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

bool ReadHeader(const uint8_t* data, size_t size, Header& h, std::string& error)
{
    if (size < 18)
        return Fail(error, "BMP: truncated header");
    h.headerSize = Read32(data + 14);
    const uint32_t hs = h.headerSize;
    if (hs != 12 && hs != 40 && hs != 64 && hs != 108 && hs != 124)
        return Fail(error, "BMP: unsupported header size");
    if (size < 14 + size_t(hs))
        return Fail(error, "BMP: truncated header");
    const uint8_t* p = data + 14;
    h.paletteOffset = 14 + hs;
    if (hs == 12) {
        h.width = Read16(p + 4);
        h.height = Read16(p + 6);
        h.planes = Read16(p + 8);
        h.bitCount = Read16(p + 10);
        h.paletteEntrySize = 3;
        return true;
    }
    h.width = int32_t(Read32(p + 4));
    h.height = int32_t(Read32(p + 8));
    h.planes = Read16(p + 12);
    h.bitCount = Read16(p + 14);
    h.compression = Read32(p + 16);
    h.colorsUsed = Read32(p + 32);
    if (hs == 64) {
        // OS/2 2.x numbers Huffman and RLE24 as 3 and 4; neither is supported.
        if (h.compression > kBiRle4)
            return Fail(error, "BMP: unsupported OS/2 compression");
        return true;
    }
    if (h.compression == kBiBitfields) {
        if (hs == 40) {
            if (size < 14 + 40 + 12)
                return Fail(error, "BMP: truncated bit masks");
            for (int i = 0; i < 3; ++i) h.masks[i] = Read32(data + 14 + 40 + 4 * i);
            h.paletteOffset += 12;
        } else {
            for (int i = 0; i < 4; ++i) h.masks[i] = Read32(p + 40 + 4 * i);
        }
        h.hasMasks = true;
    }
    return true;
}

bool CheckHeader(const Header& h, std::string& error)
{
    if (h.planes != 1)
        return Fail(error, "BMP: plane count is not 1");
    if (h.width <= 0 || h.height == 0)
        return Fail(error, "BMP: empty image");
    if (h.width > kMaxImageSide || h.height > kMaxImageSide || -h.height > kMaxImageSide)
        return Fail(error, "BMP: image too large");
    switch (h.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return Fail(error, "BMP: unsupported bit count");
    }
    switch (h.compression) {
        case kBiRgb:
            break;
        case kBiRle8:
            if (h.bitCount != 8)
                return Fail(error, "BMP: RLE8 needs 8 bits per pixel");
            break;
        case kBiRle4:
            if (h.bitCount != 4)
                return Fail(error, "BMP: RLE4 needs 4 bits per pixel");
            break;
        case kBiBitfields:
            if (h.bitCount != 16 && h.bitCount != 32)
                return Fail(error, "BMP: bit fields need 16 or 32 bits per pixel");
            for (uint32_t mask : h.masks) {
                if (h.bitCount == 16 && mask > 0xFFFFu)
                    return Fail(error, "BMP: bit mask wider than the pixel");
            }
            if (!h.masks[0] && !h.masks[1] && !h.masks[2])
                return Fail(error, "BMP: empty bit masks");
            break;
        default:
            return Fail(error, "BMP: unsupported compression");
    }
    if (h.height < 0 && h.compression != kBiRgb && h.compression != kBiBitfields)
        return Fail(error, "BMP: compressed images cannot be top-down");
    return true;
}

// Palette entries as opaque A8R8G8B8; indices beyond the palette read black.
bool ReadPalette(const uint8_t* data, size_t size, const Header& h, uint32_t (&palette)[256], std::string& error)
{
    std::fill(std::begin(palette), std::end(palette), 0xFF000000u);
    const uint32_t maxEntries = 1u << h.bitCount;
    uint32_t count = (h.colorsUsed == 0 || h.headerSize == 12) ? maxEntries : h.colorsUsed;
    count = std::min(count, maxEntries);
    const size_t end = h.paletteOffset + size_t(count) * h.paletteEntrySize;
    if (end > size)
        return Fail(error, "BMP: truncated palette");
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* e = data + h.paletteOffset + size_t(i) * h.paletteEntrySize;
        palette[i] = Argb(255, e[2], e[1], e[0]);
    }
    return true;
}

void DecodeUncompressed(const uint8_t* bits, size_t stride, const Header& h, const uint32_t (&palette)[256],
                        DecodedImage& image)
{
    const uint32_t w = image.width;
    const uint32_t hgt = image.height;
    const bool topDown = h.height < 0;
    MaskChannel r, g, b, a;
    if (h.bitCount == 16 || h.bitCount == 32) {
        if (h.hasMasks) {
            r = MaskChannel(h.masks[0]);
            g = MaskChannel(h.masks[1]);
            b = MaskChannel(h.masks[2]);
            a = MaskChannel(h.masks[3]);
        } else if (h.bitCount == 16) {
            r = MaskChannel(0x7C00);
            g = MaskChannel(0x03E0);
            b = MaskChannel(0x001F);
        } else {
            r = MaskChannel(0xFF0000);
            g = MaskChannel(0xFF00);
            b = MaskChannel(0xFF);
            a = MaskChannel(0xFF000000u);
        }
    }
    for (uint32_t y = 0; y < hgt; ++y) {
        const uint8_t* row = bits + stride * (topDown ? y : hgt - 1 - y);
        uint32_t* out = image.pixels.data() + size_t(y) * w;
        for (uint32_t x = 0; x < w; ++x) {
            switch (h.bitCount) {
                case 1:
                    out[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                case 4:
                    out[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
                    break;
                case 8:
                    out[x] = palette[row[x]];
                    break;
                case 24:
                    out[x] = Argb(255, row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                    break;
                default: {
                    const uint32_t v = h.bitCount == 16 ? Read16(row + 2 * x) : Read32(row + 4 * x);
                    out[x] = Argb(a.Get(v, 255), r.Get(v, 0), g.Get(v, 0), b.Get(v, 0));
                }
            }
        }
    }
}

// RLE4/RLE8 into palette indices, bottom-up. Pixels the stream never writes
// keep index 0. Runs and deltas past the edges are clipped; the stream ends
// at end-of-bitmap or at the end of the data.
void DecodeRle(const uint8_t* p, const uint8_t* end, const Header& h, const uint32_t (&palette)[256],
               DecodedImage& image)
{
    const uint32_t w = image.width;
    const uint32_t hgt = image.height;
    const bool rle4 = h.compression == kBiRle4;
    std::fill(image.pixels.begin(), image.pixels.end(), palette[0]);
    uint64_t x = 0;
    uint64_t y = 0;  // counted from the bottom row
    auto put = [&](uint32_t index) {
        if (x < w && y < hgt)
            image.pixels[size_t(hgt - 1 - y) * w + x] = palette[index];
        ++x;
    };
    while (end - p >= 2 && y < hgt) {
        const uint8_t count = p[0];
        const uint8_t value = p[1];
        p += 2;
        if (count > 0) {
            for (uint32_t i = 0; i < count && x < w; ++i) put(rle4 ? ((i & 1) ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (end - p < 2)
                break;
            x += p[0];
            y += p[1];
            p += 2;
        } else {
            const size_t bytes = rle4 ? (size_t(value) + 1) / 2 : value;
            const size_t padded = (bytes + 1) & ~size_t(1);
            if (size_t(end - p) < bytes)
                break;
            for (uint32_t i = 0; i < value; ++i) {
                const uint8_t byte = p[rle4 ? i / 2 : i];
                put(rle4 ? ((i & 1) ? byte & 0xF : byte >> 4) : byte);
            }
            p += std::min(padded, size_t(end - p));
        }
    }
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& image, std::string& error)
{
    if (size < 2 || data[0] != 'B' || data[1] != 'M')
        return Fail(error, "BMP: no signature");
    Header h;
    if (!ReadHeader(data, size, h, error) || !CheckHeader(h, error))
        return false;
    uint32_t palette[256];
    if (h.bitCount <= 8 && !ReadPalette(data, size, h, palette, error))
        return false;
    if (h.bitCount > 8)
        std::fill(std::begin(palette), std::end(palette), 0xFF000000u);

    const size_t offBits = Read32(data + 10);
    if (offBits >= size)
        return Fail(error, "BMP: pixel data offset beyond the file");
    const uint8_t* bits = data + offBits;
    const size_t available = size - offBits;
    const uint64_t width = uint64_t(h.width);
    const uint64_t height = uint64_t(h.height < 0 ? -h.height : h.height);

    const bool rle = h.compression == kBiRle4 || h.compression == kBiRle8;
    const uint64_t stride = (width * h.bitCount + 31) / 32 * 4;
    if (rle) {
        if (!PlausibleExpandedSize(width, height, available))
            return Fail(error, "BMP: image too large for its data");
    } else {
        // The last row may lack its padding.
        const uint64_t needed = stride * (height - 1) + (width * h.bitCount + 7) / 8;
        if (needed > available)
            return Fail(error, "BMP: truncated pixel data");
    }

    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.pixels.assign(size_t(width * height), 0);
    if (rle)
        DecodeRle(bits, data + size, h, palette, image);
    else
        DecodeUncompressed(bits, size_t(stride), h, palette, image);

    // A 32-bit image whose alpha bytes are all 0 is opaque: the fourth byte is
    // padding, not coverage.
    image.hasAlpha = false;
    const bool alphaCarried = h.bitCount == 32 && (!h.hasMasks || h.masks[3] != 0);
    if (alphaCarried) {
        const bool anyAlpha =
            std::any_of(image.pixels.begin(), image.pixels.end(), [](uint32_t v) { return (v >> 24) != 0; });
        if (anyAlpha)
            image.hasAlpha = true;
        else
            for (uint32_t& v : image.pixels) v |= 0xFF000000u;
    } else if (h.bitCount == 16 && h.hasMasks && h.masks[3] != 0) {
        image.hasAlpha = true;
    }
    return true;
}

}  // namespace platform::d3dx9
