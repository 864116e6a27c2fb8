// Checks shared by the image decoder tests on both systems: the fixture
// images are 16 × 16 in four 8 × 8 quadrants, red, green / blue, white; in
// the alpha variants the white quadrant is translucent.
#pragma once

#include "d3dx9/texture/image_decode.h"

#include "colour_near.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace imagetest {

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline uint32_t Pixel(const platform::d3dx9::DecodedImage& image, uint32_t x, uint32_t y)
{
    return image.pixels[size_t(y) * image.width + x];
}

inline void ExpectQuadrants(const std::vector<uint8_t>& bytes, bool hasAlpha, uint32_t white, int tolerance)
{
    using testsupport::Near;
    platform::d3dx9::DecodedImage image;
    std::string error;
    ASSERT_TRUE(platform::d3dx9::DecodeImage(bytes.data(), bytes.size(), image, error)) << error;
    ASSERT_EQ(image.width, 16u);
    ASSERT_EQ(image.height, 16u);
    EXPECT_EQ(image.hasAlpha, hasAlpha);
    EXPECT_TRUE(Near(Pixel(image, 3, 3), 0xFFFF0000u, tolerance));
    EXPECT_TRUE(Near(Pixel(image, 12, 3), 0xFF00FF00u, tolerance));
    EXPECT_TRUE(Near(Pixel(image, 3, 12), 0xFF0000FFu, tolerance));
    EXPECT_TRUE(Near(Pixel(image, 12, 12), white, tolerance));
}

}  // namespace imagetest
