#include "runtime_calls.h"

#include <cmath>
#include <cstdlib>

#if defined(__clang__)
#define PROBE_OPAQUE __attribute__((noinline))
#else
#define PROBE_OPAQUE __attribute__((noipa))
#endif

namespace crtprobe {

PROBE_OPAQUE float Sin(float x)
{
    return std::sin(x);
}

PROBE_OPAQUE float Cos(float x)
{
    return std::cos(x);
}

PROBE_OPAQUE float Tan(float x)
{
    return std::tan(x);
}

PROBE_OPAQUE float Sqrt(float x)
{
    return std::sqrt(x);
}

PROBE_OPAQUE double Atan2(double y, double x)
{
    return std::atan2(y, x);
}

PROBE_OPAQUE void SinCos(float x, float* sine, float* cosine)
{
    *cosine = std::cos(x);
    *sine = std::sin(x);
}

PROBE_OPAQUE void Seed(unsigned seed)
{
    std::srand(seed);
}

PROBE_OPAQUE int Rand()
{
    return std::rand();
}

}  // namespace crtprobe
