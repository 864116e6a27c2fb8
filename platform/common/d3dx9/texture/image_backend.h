// What texture loading needs from the image backend: decoding of the
// compressed formats it does not decode itself. The backend (the one place
// that talks to SDL) implements this; the checks that make a file safe to hand
// over (signature, size, complete data) are made here first, in
// png_jpeg_tga_decode.cpp.
#pragma once

#include "d3dx9/texture/image_decode.h"

namespace platform::d3dx9 {

enum class BackendImageFormat { kPng, kJpeg, kTga };

// Decodes `size` bytes at `data`, a whole file of `format` whose header has
// been checked, into A8R8G8B8 pixels. The image has alpha when the file has an
// alpha channel, a colour key or a translucent palette entry; otherwise every
// pixel carries alpha 255. On failure returns false with a short reason in
// `error`.
bool DecodeWithBackend(BackendImageFormat format, const uint8_t* data, size_t size, DecodedImage& image,
                       std::string& error);

}  // namespace platform::d3dx9
