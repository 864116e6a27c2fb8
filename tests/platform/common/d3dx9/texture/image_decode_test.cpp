#include "d3dx9/texture/image_decode.h"
#include "d3dx9/texture/image_resample.h"

#include "image_builders.h"
#include "quadrant_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using imagetest::ExpectQuadrants;
using imagetest::MakeBmp;
using imagetest::MakeDds;
using imagetest::Pixel;
using imagetest::Put16;
using imagetest::Put32;
using imagetest::ReadBytes;
using platform::d3dx9::DecodedImage;

bool Decode(const std::vector<uint8_t>& bytes, DecodedImage& image)
{
    std::string error;
    return platform::d3dx9::DecodeImage(bytes.data(), bytes.size(), image, error);
}

struct FixtureCase {
    const char* file;
    bool hasAlpha;
    uint32_t whiteQuadrant;
    int tolerance;
};

class FixtureDecode : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureDecode, DecodesQuadrantsWithAlphaAsStored)
{
    const FixtureCase& c = GetParam();
    const std::vector<uint8_t> bytes = ReadBytes(std::string(VALDRUNE_IMAGE_FIXTURES) + "/" + c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    ExpectQuadrants(bytes, c.hasAlpha, c.whiteQuadrant, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, FixtureDecode,
                         ::testing::Values(FixtureCase{"quad_rgb.png", false, 0xFFFFFFFFu, 0},
                                           FixtureCase{"quad_rgba.png", true, 0x80FFFFFFu, 1},
                                           FixtureCase{"quad_pal_trns.png", true, 0x00FFFFFFu, 0},
                                           FixtureCase{"quad.jpg", false, 0xFFFFFFFFu, 12}));

TEST(TgaDecode, BottomUpAndTopDownRowOrder)
{
    ExpectQuadrants(imagetest::MakeQuadTga(false), false, 0xFFFFFFFFu, 0);
    ExpectQuadrants(imagetest::MakeQuadTga(true), true, 0x80FFFFFFu, 0);
}

TEST(BmpDecode, ThirtyTwoBitAlphaOnlyWhenSomeHighByteIsSet)
{
    DecodedImage image;
    ASSERT_TRUE(Decode(MakeBmp(2, 1, 32, {0x00102030u, 0x00405060u}), image));
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF102030u);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFF405060u);

    ASSERT_TRUE(Decode(MakeBmp(2, 1, 32, {0x00102030u, 0x80405060u}), image));
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0), 0x00102030u);
    EXPECT_EQ(Pixel(image, 1, 0), 0x80405060u);
}

TEST(BmpDecode, TwentyFourBitRowsArePaddedAndBottomUp)
{
    DecodedImage image;
    ASSERT_TRUE(Decode(MakeBmp(3, 2, 24, {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112}), image));
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0), 0xFF010203u);
    EXPECT_EQ(Pixel(image, 2, 0), 0xFF070809u);
    EXPECT_EQ(Pixel(image, 2, 1), 0xFF101112u);
}

TEST(DdsDecode, UncompressedMaskedFormats)
{
    // 32-bit A8R8G8B8, 24-bit R8G8B8 and 16-bit R5G6B5, one 2 × 1 image each.
    std::vector<uint8_t> argb;
    Put32(argb, 0x80FF0000u);
    Put32(argb, 0xFF0000FFu);
    std::vector<uint8_t> rgb = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00};
    std::vector<uint8_t> r5g6b5;
    Put16(r5g6b5, 0xF800);
    Put16(r5g6b5, 0x07E0);
    DecodedImage image;

    ASSERT_TRUE(Decode(MakeDds(2, 1, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}, true, argb), image));
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0), 0x80FF0000u);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFF0000FFu);

    ASSERT_TRUE(Decode(MakeDds(2, 1, nullptr, 24, {0xFF0000, 0xFF00, 0xFF, 0}, false, rgb), image));
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFF0000FFu);

    ASSERT_TRUE(Decode(MakeDds(2, 1, nullptr, 16, {0xF800, 0x07E0, 0x001F, 0}, false, r5g6b5), image));
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFF00FF00u);
}

// One 4 × 4 colour block with endpoints c0 and c1; by default texel i of
// each row uses colour index i.
std::vector<uint8_t> ColourBlock(uint16_t c0, uint16_t c1, uint32_t indices = 0xE4E4E4E4u)
{
    std::vector<uint8_t> block;
    Put16(block, c0);
    Put16(block, c1);
    Put32(block, indices);
    return block;
}

TEST(DdsDecode, Dxt1FourColourAndTransparentModes)
{
    DecodedImage image;
    // Red > blue as 565 values: four-colour mode, interpolants at 1/3 and 2/3.
    ASSERT_TRUE(Decode(MakeDds(4, 4, "DXT1", 0, {0, 0, 0, 0}, false, ColourBlock(0xF800, 0x001F)), image));
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel(image, 1, 0), 0xFF0000FFu);
    EXPECT_EQ(Pixel(image, 2, 0), 0xFFAA0055u);
    EXPECT_EQ(Pixel(image, 3, 3), 0xFF5500AAu);
    // Blue <= red: three colours and transparent black.
    ASSERT_TRUE(Decode(MakeDds(4, 4, "DXT1", 0, {0, 0, 0, 0}, false, ColourBlock(0x001F, 0xF800)), image));
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 2, 1), 0xFF7F007Fu);
    EXPECT_EQ(Pixel(image, 3, 1), 0x00000000u);
}

TEST(DdsDecode, Dxt3AndDxt5Alpha)
{
    DecodedImage image;
    std::vector<uint8_t> dxt3 = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE};  // alpha nibbles 0..15
    const std::vector<uint8_t> colour = ColourBlock(0xF800, 0x001F);
    dxt3.insert(dxt3.end(), colour.begin(), colour.end());
    ASSERT_TRUE(Decode(MakeDds(4, 4, "DXT3", 0, {0, 0, 0, 0}, false, dxt3), image));
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0) >> 24, 0u);
    EXPECT_EQ(Pixel(image, 1, 0) >> 24, 17u);
    EXPECT_EQ(Pixel(image, 3, 3) >> 24, 255u);
    EXPECT_EQ(Pixel(image, 0, 0) & 0xFFFFFF, 0xFF0000u);

    // DXT5 with endpoints 255 and 0 (eight-value mode): index 0 → 255,
    // 1 → 0, 2 → (6·255 + 0)/7 = 218; texels 0, 1, 2 use those indices.
    std::vector<uint8_t> dxt5 = {255, 0, 0x88, 0x00, 0x00, 0x00, 0x00, 0x00};
    dxt5.insert(dxt5.end(), colour.begin(), colour.end());
    ASSERT_TRUE(Decode(MakeDds(4, 4, "DXT5", 0, {0, 0, 0, 0}, false, dxt5), image));
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ(Pixel(image, 0, 0) >> 24, 255u);
    EXPECT_EQ(Pixel(image, 1, 0) >> 24, 0u);
    EXPECT_EQ(Pixel(image, 2, 0) >> 24, 218u);
}

TEST(DdsDecode, PartialBlocksAtTheEdgeAreCropped)
{
    DecodedImage image;
    std::vector<uint8_t> blocks = ColourBlock(0xF800, 0xF800, 0);
    const std::vector<uint8_t> second = ColourBlock(0x001F, 0x001F, 0);
    blocks.insert(blocks.end(), second.begin(), second.end());
    ASSERT_TRUE(Decode(MakeDds(5, 3, "DXT1", 0, {0, 0, 0, 0}, false, blocks), image));
    EXPECT_EQ(image.width, 5u);
    EXPECT_EQ(image.height, 3u);
    EXPECT_EQ(Pixel(image, 3, 2), 0xFFFF0000u);
    EXPECT_EQ(Pixel(image, 4, 2), 0xFF0000FFu);
}

// Inputs that must be refused, each small; none may crash or allocate for
// the size it claims.
std::vector<uint8_t> PngClaiming(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
    out.insert(out.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return out;
}

std::vector<uint8_t> JpegClaiming(uint16_t width, uint16_t height)
{
    return {0xFF,
            0xD8,
            0xFF,
            0xC0,
            0x00,
            0x11,
            0x08,
            uint8_t(height >> 8),
            uint8_t(height),
            uint8_t(width >> 8),
            uint8_t(width),
            0x03,
            0x01,
            0x22,
            0x00,
            0x02,
            0x11,
            0x01,
            0x03,
            0x11,
            0x01,
            0xFF,
            0xD9};
}

std::vector<uint8_t> RleTgaClaiming(uint16_t width, uint16_t height)
{
    std::vector<uint8_t> out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(out, width);
    Put16(out, height);
    out.insert(out.end(), {24, 0, 0xFF, 1, 2, 3});
    return out;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t keep)
{
    bytes.resize(keep);
    return bytes;
}

std::vector<uint8_t> BmpWithHeaderField(size_t offset, uint32_t value, uint16_t bitCount = 24)
{
    std::vector<uint8_t> bmp = MakeBmp(2, 2, bitCount, {0, 0, 0, 0});
    for (int i = 0; i < 4; ++i) bmp[offset + i] = uint8_t(value >> (8 * i));
    return bmp;
}

TEST(ImageDecode, RefusesCorruptTruncatedAndAbsurdInput)
{
    const std::vector<uint8_t> bmp = MakeBmp(4, 4, 24, std::vector<uint32_t>(16, 0x123456));
    const std::vector<uint8_t> dxt = MakeDds(8, 8, "DXT1", 0, {0, 0, 0, 0}, false, std::vector<uint8_t>(32, 0));
    const std::vector<uint8_t> png = ReadBytes(std::string(VALDRUNE_IMAGE_FIXTURES) + "/quad_rgb.png");
    const std::vector<uint8_t> jpg = ReadBytes(std::string(VALDRUNE_IMAGE_FIXTURES) + "/quad.jpg");
    const std::vector<uint8_t> tga = imagetest::MakeQuadTga(false);
    std::vector<uint8_t> cube = dxt;
    cube[112] = 0x00;
    cube[113] = 0x02;  // caps2 cube map
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!', '!'}},
        {"BMP header only", Truncated(bmp, 30)},
        {"BMP pixel data cut", Truncated(bmp, bmp.size() - 13)},
        {"BMP width 20000", BmpWithHeaderField(18, 20000)},
        {"BMP height -20000", BmpWithHeaderField(22, uint32_t(-20000))},
        {"BMP zero width", BmpWithHeaderField(18, 0)},
        {"BMP 2 bits per pixel", BmpWithHeaderField(28, 2)},
        {"BMP header size 41", BmpWithHeaderField(14, 41)},
        {"BMP compression 4 (JPEG)", BmpWithHeaderField(30, 4)},
        {"BMP data offset past the end", BmpWithHeaderField(10, 100000)},
        {"DDS truncated blocks", Truncated(dxt, dxt.size() - 1)},
        {"DDS header cut", Truncated(dxt, 100)},
        {"DDS cube map", cube},
        {"DDS 16385 wide", MakeDds(16385, 1, nullptr, 32, {0xFF0000, 0xFF00, 0xFF, 0}, false, {})},
        {"DDS DXT2", MakeDds(4, 4, "DXT2", 0, {0, 0, 0, 0}, false, std::vector<uint8_t>(16, 0))},
        {"PNG 100000 x 100000", PngClaiming(100000, 100000)},
        {"PNG 16384 x 16384 in 33 bytes", PngClaiming(16384, 16384)},
        {"PNG cut", Truncated(png, png.size() / 2)},
        {"PNG chunk running past the end", ReadBytes(std::string(VALDRUNE_IMAGE_FIXTURES) + "/truncated_chunk.png")},
        {"JPEG 65000 x 65000", JpegClaiming(65000, 65000)},
        {"JPEG cut", Truncated(jpg, 40)},
        {"TGA RLE 65535 x 65535", RleTgaClaiming(65535, 65535)},
        {"TGA cut", Truncated(tga, 100)},
    };
    for (const auto& c : cases) {
        DecodedImage image;
        std::string error;
        EXPECT_FALSE(platform::d3dx9::DecodeImage(c.bytes.data(), c.bytes.size(), image, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(Resample, PowerOfTwoSizesAndMipCounts)
{
    const struct {
        uint32_t in, pow2;
    } sizes[] = {{1, 1}, {2, 2}, {3, 4}, {30, 32}, {100, 128}, {128, 128}, {129, 256}, {16384, 16384}};
    for (const auto& s : sizes) EXPECT_EQ(platform::d3dx9::NextPowerOfTwo(s.in), s.pow2) << s.in;
    EXPECT_EQ(platform::d3dx9::MipLevelCount(1, 1), 1u);
    EXPECT_EQ(platform::d3dx9::MipLevelCount(128, 32), 8u);
    EXPECT_EQ(platform::d3dx9::MipLevelCount(32, 128), 8u);
    EXPECT_EQ(platform::d3dx9::MipLevelCount(256, 256), 9u);
}

TEST(Resample, StretchKeepsRegionsAndBlendsOnlyAtTheirBorder)
{
    // 100 × 30: left 50 columns red, right 50 blue; stretched to 128 × 32
    // the red part covers columns 0..63, blue 64..127, no pixel is padding.
    DecodedImage source;
    source.width = 100;
    source.height = 30;
    for (uint32_t y = 0; y < 30; ++y)
        for (uint32_t x = 0; x < 100; ++x) source.pixels.push_back(x < 50 ? 0xFFFF0000u : 0xFF0000FFu);
    DecodedImage out;
    platform::d3dx9::StretchImage(source, 128, 32, out);
    ASSERT_EQ(out.width, 128u);
    ASSERT_EQ(out.height, 32u);
    for (uint32_t y : {0u, 15u, 31u}) {
        EXPECT_EQ(Pixel(out, 0, y), 0xFFFF0000u);
        EXPECT_EQ(Pixel(out, 63, y), 0xFFFF0000u);
        EXPECT_EQ(Pixel(out, 64, y), 0xFF0000FFu);
        EXPECT_EQ(Pixel(out, 127, y), 0xFF0000FFu);
    }
    // Shrinking averages: 3 columns (0, 0, 255) to 1 column gives 85.
    DecodedImage narrow;
    narrow.width = 3;
    narrow.height = 1;
    narrow.pixels = {0xFF000000u, 0xFF000000u, 0xFF0000FFu};
    platform::d3dx9::StretchImage(narrow, 1, 1, out);
    EXPECT_EQ(out.pixels[0], 0xFF000055u);
}

TEST(Resample, HalvingAveragesBlocks)
{
    DecodedImage source;
    source.width = 2;
    source.height = 2;
    source.pixels = {0x00000000u, 0xFF000000u, 0x00FF00FFu, 0x000000FFu};
    DecodedImage out;
    platform::d3dx9::HalveImage(source, out);
    ASSERT_EQ(out.width, 1u);
    ASSERT_EQ(out.height, 1u);
    EXPECT_EQ(out.pixels[0], 0x40400080u);
    // A 4 × 1 strip halves along its long side only.
    source.width = 4;
    source.height = 1;
    source.pixels = {0xFF000000u, 0xFF000002u, 0xFF000010u, 0xFF000020u};
    platform::d3dx9::HalveImage(source, out);
    ASSERT_EQ(out.width, 2u);
    ASSERT_EQ(out.height, 1u);
    EXPECT_EQ(out.pixels[0], 0xFF000001u);
    EXPECT_EQ(out.pixels[1], 0xFF000018u);
}

}  // namespace
