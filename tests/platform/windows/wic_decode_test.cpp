// PNG, JPEG and TGA through the Windows Imaging Component: the same pixels
// and the same alpha as the Linux backend gives for the same files.
#include "d3dx9/texture/image_decode.h"

#include "image_builders.h"
#include "quadrant_check.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using imagetest::ExpectQuadrants;
using imagetest::ReadBytes;
using platform::d3dx9::DecodedImage;

TEST(WicDecode, FixturesAsOnLinux)
{
    struct Case {
        const char* file;
        bool hasAlpha;
        uint32_t white;
        int tolerance;
    };
    const Case cases[] = {{"quad_rgb.png", false, 0xFFFFFFFFu, 0},
                          {"quad_rgba.png", true, 0x80FFFFFFu, 1},
                          {"quad_pal_trns.png", true, 0x00FFFFFFu, 0},
                          {"quad.jpg", false, 0xFFFFFFFFu, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<uint8_t> bytes = ReadBytes(std::string(VALDRUNE_IMAGE_FIXTURES) + "/" + c.file);
        ASSERT_FALSE(bytes.empty());
        ExpectQuadrants(bytes, c.hasAlpha, c.white, c.tolerance);
    }
}

TEST(WicDecode, TgaDecodedOrRefusedForWantOfACodec)
{
    for (const bool rle32 : {false, true}) {
        const std::vector<uint8_t> bytes = imagetest::MakeQuadTga(rle32);
        DecodedImage image;
        std::string error;
        if (platform::d3dx9::DecodeImage(bytes.data(), bytes.size(), image, error))
            ExpectQuadrants(bytes, rle32, rle32 ? 0x80FFFFFFu : 0xFFFFFFFFu, 0);
        else
            EXPECT_EQ(error, "no TGA decoder is installed on this system");
    }
}

TEST(WicDecode, DamagedFileFails)
{
    const std::vector<uint8_t> bytes = ReadBytes(std::string(VALDRUNE_IMAGE_FIXTURES) + "/truncated_chunk.png");
    ASSERT_FALSE(bytes.empty());
    DecodedImage image;
    std::string error;
    EXPECT_FALSE(platform::d3dx9::DecodeImage(bytes.data(), bytes.size(), image, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
