#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// The picture as an 8-bit RGB PNG file: one IDAT chunk, every row with filter
// type 0, no ancillary chunks (so the bytes depend only on the pixels and the
// zlib in use).
std::vector<uint8_t> EncodePng(const Image& image);
