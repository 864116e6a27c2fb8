// The single-precision sine, cosine and tangent and the double atan2 the game
// calls, computed as the Windows build's runtime computes them, so that both
// builds move the player, the shots and the enemy's aim by the same amounts:
//
//   sinf, cosf   the x87 instruction (fsin, fcos) in extended precision,
//                rounded to double and then to float; +NaN for infinities
//   sincosf      fsincos in extended precision, rounded to float once
//                (GCC turns a sine and a cosine of one argument into this call
//                on both builds)
//   tanf         the double tangent rounded to float; there it is the runtime
//                DLL's tan (under Wine correctly rounded wherever it was
//                measured), here the C library's extended tangent rounded to
//                double first
//   atan2        fpatan in extended precision, rounded to double
//
// The x87 instructions reduce their argument themselves when |x| < 2^63;
// beyond that they leave it as it is, and the Windows runtime first takes the
// remainder by 2π as the x87 holds it (its π doubled). NaNs go through the
// instructions, which quiet them; infinities give the NaN each function gives
// on Windows.
//
// This file is built with -fno-builtin, so that the compiler neither folds nor
// rewrites the calls below into calls of the functions defined here.
#include <cerrno>
#include <cmath>
#include <limits>

#if !defined(__x86_64__) && !defined(__i386__)
#error "platform/common/crt computes the runtime's maths with x87 instructions"
#endif

namespace {

// The remainder of x by the x87's 2π when the instructions cannot reduce x
// themselves; remainderl is that remainder exactly, as the x87's fprem1 gives it.
long double Reduced(long double x)
{
    if (!(std::fabs(x) >= 0x1p63L) || std::isinf(x))
        return x;
    long double twoPi;
    asm("fldpi\n\tfadd %%st(0), %%st" : "=t"(twoPi));
    return remainderl(x, twoPi);
}

long double X87Sin(long double x)
{
    asm("fsin" : "+t"(x));
    return x;
}

long double X87Cos(long double x)
{
    asm("fcos" : "+t"(x));
    return x;
}

void X87SinCos(long double x, long double* sine, long double* cosine)
{
    long double s, c;
    asm("fsincos" : "=t"(c), "=u"(s) : "0"(x));
    *sine = s;
    *cosine = c;
}

// atan(y / x) in the quadrant of (x, y).
long double X87Atan2(long double y, long double x)
{
    long double angle;
    asm("fpatan" : "=t"(angle) : "0"(x), "u"(y) : "st(1)");
    return angle;
}

// Sine or cosine as the Windows runtime's double function gives it, rounded
// to float: infinities are a domain error with a positive NaN.
float ThroughDouble(float x, long double (*instruction)(long double))
{
    if (std::isinf(x)) {
        errno = EDOM;
        return std::numeric_limits<float>::quiet_NaN();
    }
    return static_cast<float>(static_cast<double>(instruction(Reduced(x))));
}

}  // namespace

extern "C" float sinf(float x) noexcept
{
    return ThroughDouble(x, X87Sin);
}

extern "C" float cosf(float x) noexcept
{
    return ThroughDouble(x, X87Cos);
}

extern "C" void sincosf(float x, float* sine, float* cosine) noexcept
{
    if (std::isinf(x))
        errno = EDOM;
    long double s, c;
    X87SinCos(Reduced(x), &s, &c);
    *sine = static_cast<float>(s);
    *cosine = static_cast<float>(c);
}

extern "C" float tanf(float x) noexcept
{
    return static_cast<float>(static_cast<double>(tanl(x)));
}

extern "C" double atan2(double y, double x) noexcept
{
    return static_cast<double>(X87Atan2(y, x));
}
