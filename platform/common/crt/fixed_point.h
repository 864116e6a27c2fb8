// Unsigned 128-bit integers made of two 64-bit halves, with the few
// operations the runtime's maths (crt/runtime_maths.cpp) needs: every one is
// exact integer arithmetic (or the floor of an exact result), written with
// 32-bit products only, so that it gives the same bits with any C++17
// compiler on any processor.
//
// A fraction in [0, 1) is held as the integer f * 2^128 ("Q0.128").
#pragma once

#include <cstdint>

namespace platform::crt::fixed {

struct U128 {
    uint64_t hi = 0;
    uint64_t lo = 0;
};

constexpr U128 Make(uint64_t hi, uint64_t lo)
{
    U128 v;
    v.hi = hi;
    v.lo = lo;
    return v;
}

constexpr bool IsZero(U128 a)
{
    return (a.hi | a.lo) == 0;
}

constexpr bool Equal(U128 a, U128 b)
{
    return a.hi == b.hi && a.lo == b.lo;
}

constexpr bool Less(U128 a, U128 b)
{
    return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo);
}

// a + b and a - b modulo 2^128.
constexpr U128 Add(U128 a, U128 b)
{
    const uint64_t lo = a.lo + b.lo;
    return Make(a.hi + b.hi + (lo < a.lo ? 1 : 0), lo);
}

constexpr U128 Sub(U128 a, U128 b)
{
    return Make(a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo);
}

// Shifts by 0 to 127 bits (more gives zero); bits shifted out are lost.
constexpr U128 ShiftRight(U128 a, int n)
{
    if (n <= 0)
        return a;
    if (n >= 128)
        return U128{};
    if (n >= 64)
        return Make(0, a.hi >> (n - 64));
    return Make(a.hi >> n, (a.lo >> n) | (a.hi << (64 - n)));
}

constexpr U128 ShiftLeft(U128 a, int n)
{
    if (n <= 0)
        return a;
    if (n >= 128)
        return U128{};
    if (n >= 64)
        return Make(a.lo << (n - 64), 0);
    return Make((a.hi << n) | (a.lo >> (64 - n)), a.lo << n);
}

// Whether a right shift by n bits drops a one bit.
constexpr bool LosesBits(U128 a, int n)
{
    return n > 0 && !Equal(ShiftLeft(ShiftRight(a, n), n), a);
}

constexpr int LeadingZeros64(uint64_t v)
{
    int n = 0;
    for (int step = 32; step > 0; step /= 2) {
        if ((v >> (64 - step)) == 0) {
            n += step;
            v <<= step;
        }
    }
    return v == 0 ? 64 : n;
}

// The number of zero bits above the highest one bit; 128 for zero.
constexpr int LeadingZeros(U128 a)
{
    return a.hi != 0 ? LeadingZeros64(a.hi) : 64 + LeadingZeros64(a.lo);
}

// The full product of two 64-bit integers.
constexpr U128 Mul64(uint64_t a, uint64_t b)
{
    const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32;
    const uint64_t bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
    const uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
    const uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return Make(hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu));
}

// a * b for a product below 2^128 (the caller knows it is).
constexpr U128 MulSmall(U128 a, uint64_t b)
{
    const U128 low = Mul64(a.lo, b);
    return Make(low.hi + a.hi * b, low.lo);
}

// floor(a * b / 2^128): the product of two Q0.128 fractions.
constexpr U128 MulHigh(U128 a, U128 b)
{
    const U128 hh = Mul64(a.hi, b.hi);
    const U128 hl = Mul64(a.hi, b.lo);
    const U128 lh = Mul64(a.lo, b.hi);
    const U128 ll = Mul64(a.lo, b.lo);
    // The 64-bit column above ll's low half, with its carries into hh.
    const U128 column = Add(Add(Make(0, hl.lo), Make(0, lh.lo)), Make(0, ll.hi));
    return Add(Add(hh, Make(0, hl.hi)), Add(Make(0, lh.hi), Make(0, column.hi)));
}

// floor(a / d) for 0 < d < 2^32.
constexpr U128 DivSmall(U128 a, uint32_t d)
{
    uint64_t words[4] = {a.hi >> 32, a.hi & 0xFFFFFFFFu, a.lo >> 32, a.lo & 0xFFFFFFFFu};
    uint64_t remainder = 0;
    for (uint64_t& word : words) {
        const uint64_t current = (remainder << 32) | word;
        word = current / d;
        remainder = current % d;
    }
    return Make((words[0] << 32) | words[1], (words[2] << 32) | words[3]);
}

// floor(n * 2^128 / d) for n < d: the first 128 bits of the fraction n / d.
// *inexact tells whether bits were left over.
constexpr U128 DivFraction(U128 n, U128 d, bool* inexact)
{
    U128 quotient, remainder = n;
    for (int i = 0; i < 128; ++i) {
        const bool carry = (remainder.hi >> 63) != 0;
        remainder = ShiftLeft(remainder, 1);
        quotient = ShiftLeft(quotient, 1);
        if (carry || !Less(remainder, d)) {
            remainder = Sub(remainder, d);
            quotient.lo |= 1;
        }
    }
    *inexact = !IsZero(remainder);
    return quotient;
}

}  // namespace platform::crt::fixed
