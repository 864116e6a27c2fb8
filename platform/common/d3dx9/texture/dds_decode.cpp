// DDS reader: the top-level image of a plain 2D surface, either uncompressed
// RGB with bit masks (16, 24 or 32 bits per pixel, optional alpha mask) or
// block-compressed DXT1, DXT3 or DXT5, which is expanded to A8R8G8B8 here.
// Mip levels stored in the file are not read: the texture's chain is rebuilt
// from the top level. Cube maps, volumes, DX10 headers, premultiplied DXT2/4
// and luminance or palette surfaces are refused.
#include "d3dx9/texture/image_formats.h"

#include <algorithm>

namespace platform::d3dx9 {
namespace {

constexpr uint32_t kHeaderBytes = 128;  // "DDS " plus the 124-byte header
constexpr uint32_t kPfAlphaPixels = 0x1;
constexpr uint32_t kPfFourCC = 0x4;
constexpr uint32_t kPfRgb = 0x40;
constexpr uint32_t kCaps2CubeMap = 0x200;
constexpr uint32_t kCaps2Volume = 0x200000;

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

bool Fail(std::string& error, const char* why)
{
    error = why;
    return false;
}

uint32_t Expand565(uint16_t c)
{
    const uint32_t r = (c >> 11) & 0x1F;
    const uint32_t g = (c >> 5) & 0x3F;
    const uint32_t b = c & 0x1F;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

uint32_t Mix(uint32_t c0, uint32_t c1, uint32_t w0, uint32_t w1)
{
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = (((c0 >> shift) & 0xFF) * w0 + ((c1 >> shift) & 0xFF) * w1) / (w0 + w1);
        out |= v << shift;
    }
    return out;
}

// The colour half of a block: four colours and sixteen 2-bit indices.
// DXT1 uses the three-colour-plus-transparent mode when colour 0 <= colour 1.
void DecodeColourBlock(const uint8_t* block, bool dxt1, uint32_t (&texels)[16])
{
    const uint16_t c0 = uint16_t(block[0] | (block[1] << 8));
    const uint16_t c1 = uint16_t(block[2] | (block[3] << 8));
    uint32_t colours[4];
    colours[0] = Expand565(c0);
    colours[1] = Expand565(c1);
    if (!dxt1 || c0 > c1) {
        colours[2] = Mix(colours[0], colours[1], 2, 1);
        colours[3] = Mix(colours[0], colours[1], 1, 2);
    } else {
        colours[2] = Mix(colours[0], colours[1], 1, 1);
        colours[3] = 0;
    }
    const uint32_t indices = Read32(block + 4);
    for (int i = 0; i < 16; ++i) texels[i] = colours[(indices >> (2 * i)) & 3];
}

void DecodeBlock(const uint8_t* block, uint32_t format, uint32_t (&texels)[16])
{
    if (format == FourCC('D', 'X', 'T', '1')) {
        DecodeColourBlock(block, true, texels);
        return;
    }
    DecodeColourBlock(block + 8, false, texels);
    uint32_t alpha[16];
    if (format == FourCC('D', 'X', 'T', '3')) {
        for (int i = 0; i < 16; ++i) alpha[i] = ((block[i / 2] >> ((i & 1) * 4)) & 0xF) * 17;
    } else {
        const uint32_t a0 = block[0];
        const uint32_t a1 = block[1];
        uint32_t table[8] = {a0, a1};
        if (a0 > a1) {
            for (uint32_t i = 1; i < 7; ++i) table[i + 1] = ((7 - i) * a0 + i * a1) / 7;
        } else {
            for (uint32_t i = 1; i < 5; ++i) table[i + 1] = ((5 - i) * a0 + i * a1) / 5;
            table[6] = 0;
            table[7] = 255;
        }
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
        for (int i = 0; i < 16; ++i) alpha[i] = table[(bits >> (3 * i)) & 7];
    }
    for (int i = 0; i < 16; ++i) texels[i] = (texels[i] & 0x00FFFFFFu) | (alpha[i] << 24);
}
}  // namespace

bool DecodeDds(const uint8_t* data, size_t size, DecodedImage& image, std::string& error)
{
    if (size < 4 || Read32(data) != FourCC('D', 'D', 'S', ' '))
        return Fail(error, "DDS: no signature");
    if (size < kHeaderBytes)
        return Fail(error, "DDS: truncated header");
    if (Read32(data + 4) != 124 || Read32(data + 76) != 32)
        return Fail(error, "DDS: bad header size");
    const uint64_t height = Read32(data + 12);
    const uint64_t width = Read32(data + 16);
    const uint32_t pfFlags = Read32(data + 80);
    const uint32_t fourCC = Read32(data + 84);
    const uint32_t bitCount = Read32(data + 88);
    const uint32_t masks[4] = {Read32(data + 92), Read32(data + 96), Read32(data + 100), Read32(data + 104)};
    const uint32_t caps2 = Read32(data + 112);
    if (caps2 & (kCaps2CubeMap | kCaps2Volume))
        return Fail(error, "DDS: cube maps and volumes are not 2D textures");
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return Fail(error, "DDS: bad size");
    const uint8_t* bits = data + kHeaderBytes;
    const size_t available = size - kHeaderBytes;

    if (pfFlags & kPfFourCC) {
        if (fourCC != FourCC('D', 'X', 'T', '1') && fourCC != FourCC('D', 'X', 'T', '3') &&
            fourCC != FourCC('D', 'X', 'T', '5'))
            return Fail(error, "DDS: unsupported compressed format");
        const uint64_t blockBytes = fourCC == FourCC('D', 'X', 'T', '1') ? 8 : 16;
        const uint64_t blocksX = (width + 3) / 4;
        const uint64_t blocksY = (height + 3) / 4;
        if (blocksX * blocksY * blockBytes > available)
            return Fail(error, "DDS: truncated data");
        image.width = uint32_t(width);
        image.height = uint32_t(height);
        image.pixels.assign(size_t(width * height), 0);
        uint32_t texels[16];
        for (uint64_t by = 0; by < blocksY; ++by) {
            for (uint64_t bx = 0; bx < blocksX; ++bx) {
                DecodeBlock(bits + size_t((by * blocksX + bx) * blockBytes), fourCC, texels);
                for (uint64_t ty = 0; ty < 4 && by * 4 + ty < height; ++ty)
                    for (uint64_t tx = 0; tx < 4 && bx * 4 + tx < width; ++tx)
                        image.pixels[size_t((by * 4 + ty) * width + bx * 4 + tx)] = texels[ty * 4 + tx];
            }
        }
        // DXT3/5 always carry alpha; DXT1 only when a block uses its
        // transparent entry.
        image.hasAlpha =
            fourCC != FourCC('D', 'X', 'T', '1') ||
            std::any_of(image.pixels.begin(), image.pixels.end(), [](uint32_t v) { return (v >> 24) != 0xFF; });
        return true;
    }

    if (!(pfFlags & kPfRgb))
        return Fail(error, "DDS: unsupported pixel format");
    if (bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Fail(error, "DDS: unsupported bit count");
    const uint32_t pixelMask = bitCount == 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1;
    for (uint32_t m : masks)
        if (m & ~pixelMask)
            return Fail(error, "DDS: bit mask wider than the pixel");
    if (!masks[0] && !masks[1] && !masks[2])
        return Fail(error, "DDS: empty bit masks");
    const uint64_t bytesPerPixel = bitCount / 8;
    const uint64_t pitch = width * bytesPerPixel;
    if (pitch * height > available)
        return Fail(error, "DDS: truncated data");
    const bool alpha = (pfFlags & kPfAlphaPixels) && masks[3] != 0;
    const MaskChannel r(masks[0]), g(masks[1]), b(masks[2]), a(alpha ? masks[3] : 0);
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.pixels.assign(size_t(width * height), 0);
    for (uint64_t y = 0; y < height; ++y) {
        const uint8_t* row = bits + size_t(y * pitch);
        for (uint64_t x = 0; x < width; ++x) {
            const uint8_t* p = row + size_t(x * bytesPerPixel);
            uint32_t v = p[0] | (uint32_t(p[1]) << 8);
            if (bitCount >= 24)
                v |= uint32_t(p[2]) << 16;
            if (bitCount == 32)
                v |= uint32_t(p[3]) << 24;
            image.pixels[size_t(y * width + x)] =
                (a.Get(v, 255) << 24) | (r.Get(v, 0) << 16) | (g.Get(v, 0) << 8) | b.Get(v, 0);
        }
    }
    image.hasAlpha = alpha;
    return true;
}

}  // namespace platform::d3dx9
