// libFuzzer entry point over image decoding (BMP, DDS, PNG, JPEG, TGA) and the
// resizing that texture creation applies to a decoded image.
#include "d3dx9/texture/image_decode.h"
#include "d3dx9/texture/image_resample.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::d3dx9::DecodedImage image;
    std::string error;
    if (!platform::d3dx9::DecodeImage(data, size, image, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height)
        std::abort();

    // Stretching and the mip chain, kept to small images so each run stays fast.
    const uint32_t width = platform::d3dx9::NextPowerOfTwo(image.width);
    const uint32_t height = platform::d3dx9::NextPowerOfTwo(image.height);
    if (uint64_t(width) * height > (1u << 16))
        return 0;
    platform::d3dx9::DecodedImage level, next;
    platform::d3dx9::StretchImage(image, width, height, level);
    for (uint32_t i = 1; i < platform::d3dx9::MipLevelCount(width, height); ++i) {
        platform::d3dx9::HalveImage(level, next);
        std::swap(level, next);
    }
    if (level.width != 1 || level.height != 1)
        std::abort();
    return 0;
}
