// Small image files built in memory for the tests.
#pragma once

#include <cstdint>
#include <vector>

namespace imagetest {

inline void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A BI_RGB BMP with a 40-byte header, 24 or 32 bits per pixel, bottom-up.
// `argb` gives the pixels top row first.
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bitCount, const std::vector<uint32_t>& argb)
{
    const uint32_t stride = (uint32_t(width) * bitCount + 31) / 32 * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + stride * uint32_t(height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, bitCount);
    for (int i = 0; i < 6; ++i) Put32(out, 0);
    for (int32_t y = height - 1; y >= 0; --y) {
        const size_t rowStart = out.size();
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = argb[size_t(y) * width + x];
            out.push_back(uint8_t(v));
            out.push_back(uint8_t(v >> 8));
            out.push_back(uint8_t(v >> 16));
            if (bitCount == 32)
                out.push_back(uint8_t(v >> 24));
        }
        out.resize(rowStart + stride, 0);
    }
    return out;
}

// A DDS header for a plain 2D surface followed by `payload`. For a FourCC
// format pass it in `fourCC` and zero masks.
inline std::vector<uint8_t> MakeDds(uint32_t width, uint32_t height, const char* fourCC, uint32_t bitCount,
                                    const uint32_t (&masks)[4], bool alphaPixels, const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> out = {'D', 'D', 'S', ' '};
    Put32(out, 124);
    Put32(out, 0x1 | 0x2 | 0x4 | 0x1000);  // caps, height, width, pixel format
    Put32(out, height);
    Put32(out, width);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int i = 0; i < 11; ++i) Put32(out, 0);
    Put32(out, 32);
    uint32_t flags = fourCC ? 0x4 : 0x40;
    if (alphaPixels)
        flags |= 0x1;
    Put32(out, flags);
    uint32_t code = 0;
    for (int i = 0; fourCC && i < 4; ++i) code |= uint32_t(uint8_t(fourCC[i])) << (8 * i);
    Put32(out, code);
    Put32(out, bitCount);
    for (uint32_t m : masks) Put32(out, m);
    Put32(out, 0x1000);  // DDSCAPS_TEXTURE
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// The 16 × 16 test image of four 8 × 8 quadrants: red, green / blue, white,
// with the white quadrant at `whiteAlpha`.
inline uint32_t QuadPixel(uint32_t x, uint32_t y, uint32_t whiteAlpha)
{
    if (y < 8)
        return x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
    return x < 8 ? 0xFF0000FFu : (whiteAlpha << 24) | 0xFFFFFFu;
}

// The quadrant image as TGA: 24-bit uncompressed stored bottom-up, or 32-bit
// run-length coded (one run per quadrant row) stored top-down.
inline std::vector<uint8_t> MakeQuadTga(bool rle32)
{
    std::vector<uint8_t> out = {0, 0, uint8_t(rle32 ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16(out, 16);
    Put16(out, 16);
    out.push_back(rle32 ? 32 : 24);
    out.push_back(rle32 ? 0x28 : 0x00);  // top-left origin and 8 alpha bits, or bottom-left
    for (uint32_t row = 0; row < 16; ++row) {
        const uint32_t y = rle32 ? row : 15 - row;
        for (uint32_t x = 0; x < 16; x += rle32 ? 8 : 1) {
            const uint32_t v = QuadPixel(x, y, 0x80);
            if (rle32)
                out.push_back(0x80 | 7);
            out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)});
            if (rle32)
                out.push_back(uint8_t(v >> 24));
        }
    }
    return out;
}

}  // namespace imagetest
