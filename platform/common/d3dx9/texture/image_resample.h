// Resizing of decoded images for texture creation: stretching to the
// power-of-two size of the top level, and halving for each mip level.
#pragma once

#include "d3dx9/texture/image_decode.h"

namespace platform::d3dx9 {

// Smallest power of two >= n (1 for 0).
uint32_t NextPowerOfTwo(uint32_t n);

// Levels of a full mip chain from width × height down to 1 × 1.
uint32_t MipLevelCount(uint32_t width, uint32_t height);

// Stretches `source` to width × height with a box filter: every destination
// texel averages the source area it covers, weighting partly covered pixels
// by their coverage. Equal sizes copy the pixels unchanged.
void StretchImage(const DecodedImage& source, uint32_t width, uint32_t height, DecodedImage& out);

// The next mip level: each texel averages the 2 × 2 (or 2 × 1 once one side
// is 1) block below it, rounding to nearest.
void HalveImage(const DecodedImage& source, DecodedImage& out);

}  // namespace platform::d3dx9
