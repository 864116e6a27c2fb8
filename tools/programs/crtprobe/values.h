// The bits of floats and doubles (crt/bits.h), and the fixed generator
// (splitmix64) the probe draws its arguments from, so that they do not
// depend on the generator under test.
#pragma once

#include "crt/bits.h"

#include <cstdint>

namespace crtprobe {

using platform::crt::Bits;
using platform::crt::DoubleFrom;
using platform::crt::FloatFrom;

struct Arguments {
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [lo, hi), every bit of the float's significand random.
    float Uniform(double lo, double hi)
    {
        return static_cast<float>(lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53);
    }
};

}  // namespace crtprobe
