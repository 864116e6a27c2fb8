// The per-format decoders behind DecodeImage. Each expects the whole file and
// reports failure with a short reason.
#pragma once

#include "d3dx9/texture/image_decode.h"

namespace platform::d3dx9 {

bool DecodeBmp(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);
bool DecodeDds(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);
// PNG, JPEG and TGA: header checks here, decoding by the image backend
// (image_backend.h).
bool DecodePng(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);
bool DecodeJpeg(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);
bool DecodeTga(const uint8_t* data, size_t size, DecodedImage& image, std::string& error);
bool LooksLikeTga(const uint8_t* data, size_t size);

// One colour channel of a packed pixel described by a bit mask, scaled to
// 0..255. A zero mask means the channel is absent.
struct MaskChannel {
    uint32_t mask = 0;
    uint32_t shift = 0;
    uint32_t max = 0;

    MaskChannel() = default;
    explicit MaskChannel(uint32_t m) : mask(m)
    {
        if (mask == 0)
            return;
        while (!((mask >> shift) & 1u)) ++shift;
        max = mask >> shift;
    }
    uint32_t Get(uint32_t pixel, uint32_t absent) const
    {
        if (mask == 0)
            return absent;
        const uint64_t v = (pixel & mask) >> shift;
        return uint32_t((v * 255 + max / 2) / max);
    }
};

}  // namespace platform::d3dx9
