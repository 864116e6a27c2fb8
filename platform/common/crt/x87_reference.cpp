// The x87 reference (crt/x87_reference.h). Every value goes through the x87
// registers in extended precision; only the final stores round.
#include "crt/x87_reference.h"

#include <cstring>
#include <limits>

#if !defined(__x86_64__) && !defined(__i386__)
#error "crt/x87_reference.cpp runs x87 instructions"
#endif

namespace platform::crt::x87 {
namespace {

// An 80-bit register value as its parts.
maths::Extended Parts(long double v)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &v, sizeof bytes);
    uint64_t significand;
    uint16_t signAndExponent;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
    maths::Extended e;
    e.negative = (signAndExponent >> 15) != 0;
    e.significand = significand;
    e.exponent = significand == 0 ? 0 : (signAndExponent & 0x7FFF) - 16383;
    return e;
}

// The instruction run on x; when it sets C2 (out of range), x is reduced by
// the x87's 2π with fprem1 until C2 clears, and the instruction runs again.
// clang-format off
#define VALDRUNE_X87_REDUCING(instruction)                                       \
    "fldl %[in]\n\t" instruction "\n\t"                                          \
    "fnstsw %%ax\n\t"                                                            \
    "testw $0x400, %%ax\n\t"                                                     \
    "jz 2f\n\t"                                                                  \
    "fldpi\n\t"                                                                  \
    "fadd %%st(0), %%st\n\t"                                                     \
    "fxch %%st(1)\n"                                                             \
    "1:\n\t"                                                                     \
    "fprem1\n\t"                                                                 \
    "fnstsw %%ax\n\t"                                                            \
    "testw $0x400, %%ax\n\t"                                                     \
    "jnz 1b\n\t"                                                                 \
    "fstp %%st(1)\n\t" instruction "\n"                                          \
    "2:\n\t"
// clang-format on

long double Sine(double x)
{
    long double result;
    asm(VALDRUNE_X87_REDUCING("fsin") "fstpt %[out]" : [out] "=m"(result) : [in] "m"(x) : "ax", "st", "st(1)", "cc");
    return result;
}

long double Cosine(double x)
{
    long double result;
    asm(VALDRUNE_X87_REDUCING("fcos") "fstpt %[out]" : [out] "=m"(result) : [in] "m"(x) : "ax", "st", "st(1)", "cc");
    return result;
}

// fsincos leaves the cosine on top, the sine below it.
void SineCosine(double x, long double* sine, long double* cosine)
{
    long double s, c;
    asm(VALDRUNE_X87_REDUCING("fsincos") "fstpt %[c]\n\tfstpt %[s]"
        : [s] "=m"(s), [c] "=m"(c)
        : [in] "m"(x)
        : "ax", "st", "st(1)", "cc");
    *sine = s;
    *cosine = c;
}

#undef VALDRUNE_X87_REDUCING

long double ArcTangent(double y, double x)
{
    long double result;
    asm("fldl %[y]\n\tfldl %[x]\n\tfpatan\n\tfstpt %[out]"
        : [out] "=m"(result)
        : [y] "m"(y), [x] "m"(x)
        : "st", "st(1)");
    return result;
}

bool IsInfinite(float x)
{
    return x == std::numeric_limits<float>::infinity() || x == -std::numeric_limits<float>::infinity();
}

}  // namespace

GamePrecision::GamePrecision()
{
    asm volatile("fnstcw %0" : "=m"(saved_));
    const uint16_t game = 0x007F;
    asm volatile("fldcw %0" : : "m"(game));
}

GamePrecision::~GamePrecision()
{
    asm volatile("fldcw %0" : : "m"(saved_));
}

maths::Extended SinExtended(float x)
{
    return Parts(Sine(x));
}

maths::Extended CosExtended(float x)
{
    return Parts(Cosine(x));
}

void SinCosExtended(float x, maths::Extended* sine, maths::Extended* cosine)
{
    long double s, c;
    SineCosine(x, &s, &c);
    *sine = Parts(s);
    *cosine = Parts(c);
}

maths::Extended Atan2Extended(double y, double x)
{
    return Parts(ArcTangent(y, x));
}

float Sin(float x)
{
    if (IsInfinite(x))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(static_cast<double>(Sine(x)));
}

float Cos(float x)
{
    if (IsInfinite(x))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(static_cast<double>(Cosine(x)));
}

void SinCos(float x, float* sine, float* cosine)
{
    long double s, c;
    SineCosine(x, &s, &c);
    *sine = static_cast<float>(s);
    *cosine = static_cast<float>(c);
}

double Atan2(double y, double x)
{
    return static_cast<double>(ArcTangent(y, x));
}

}  // namespace platform::crt::x87
