// The single-precision sine, cosine and tangent and the double atan2 the game
// calls, under the C library's names, computed as the Windows build's
// runtime computes them (crt/runtime_maths.h), so that both builds move the
// player, the shots and the enemy's aim by the same amounts. GCC turns a sine
// and a cosine of one argument into one sincosf call, on both builds.
//
// Infinities are a domain error (errno EDOM), as in the C library.
//
// This file is built with -fno-builtin, so that the compiler neither folds nor
// rewrites the calls below into calls of the functions defined here.
#include "crt/c_library.h"
#include "crt/runtime_maths.h"

#include <cerrno>
#include <cmath>

namespace {

void NoteDomain(float x)
{
    if (std::isinf(x))
        errno = EDOM;
}

}  // namespace

extern "C" float sinf(float x) CRT_NOEXCEPT
{
    NoteDomain(x);
    return platform::crt::maths::Sin(x);
}

extern "C" float cosf(float x) CRT_NOEXCEPT
{
    NoteDomain(x);
    return platform::crt::maths::Cos(x);
}

extern "C" void sincosf(float x, float* sine, float* cosine) CRT_NOEXCEPT
{
    NoteDomain(x);
    platform::crt::maths::SinCos(x, sine, cosine);
}

extern "C" float tanf(float x) CRT_NOEXCEPT
{
    NoteDomain(x);
    return platform::crt::maths::Tan(x);
}

extern "C" double atan2(double y, double x) CRT_NOEXCEPT
{
    return platform::crt::maths::Atan2(y, x);
}
