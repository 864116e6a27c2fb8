#include "d3dx9/texture/image_decode.h"

#include "d3dx9/texture/image_formats.h"

#include <cstring>

namespace platform::d3dx9 {

bool PlausibleExpandedSize(uint64_t width, uint64_t height, size_t inputBytes)
{
    if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    return width * height <= uint64_t(inputBytes) * kMaxPixelsPerInputByte;
}

bool DecodeImage(const uint8_t* data, size_t size, DecodedImage& image, std::string& error)
{
    image = DecodedImage();
    if (!data || size == 0) {
        error = "no data";
        return false;
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return DecodeBmp(data, size, image, error);
    if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0)
        return DecodeDds(data, size, image, error);
    if (size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0)
        return DecodePng(data, size, image, error);
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return DecodeJpeg(data, size, image, error);
    if (LooksLikeTga(data, size))
        return DecodeTga(data, size, image, error);
    error = "unrecognised image format";
    return false;
}

}  // namespace platform::d3dx9
