// The bits of floats and doubles, and back: what the runtime's maths
// (crt/runtime_maths.cpp) work on, and what its tests and tools compare.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform::crt {

inline uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline uint64_t Bits(double d)
{
    uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

inline float FloatFrom(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

inline double DoubleFrom(uint64_t u)
{
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

}  // namespace platform::crt
