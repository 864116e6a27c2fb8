// Decoding of image files into 32-bit pixels, the first step of creating a
// texture from a file. Recognised by content, not by name: BMP, PNG, JPEG,
// DDS, and TGA (which has no signature and is tried last).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::d3dx9 {

// Largest width or height accepted from any file.
constexpr uint32_t kMaxImageSide = 16384;

// For formats whose data may expand (compressed or run-length coded), the
// largest number of pixels accepted per byte of input. Ordinary images
// compress far less than this; a header claiming more is refused before
// anything is allocated.
constexpr uint64_t kMaxPixelsPerInputByte = 4096;

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    // One A8R8G8B8 value per pixel, rows from the top of the image down.
    // Images without alpha carry alpha 255.
    std::vector<uint32_t> pixels;
    // True when the image has an alpha channel (texture format A8R8G8B8),
    // false when it has none (X8R8G8B8).
    bool hasAlpha = false;
};

// Decodes `size` bytes at `data`. On failure returns false and puts a short
// reason into `error`; `image` is then unspecified.
bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);

// True when a width × height image may be decoded from `inputBytes` bytes of
// expanding data: both sides 1..kMaxImageSide and the pixel count within
// kMaxPixelsPerInputByte per byte.
bool PlausibleExpandedSize(uint64_t width, uint64_t height, size_t inputBytes);

}  // namespace platform::d3dx9
