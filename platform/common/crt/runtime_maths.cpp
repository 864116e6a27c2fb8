// The runtime's maths (crt/runtime_maths.h) in integer arithmetic: the
// arguments are reduced exactly, the functions evaluated to about 120 bits,
// and every rounding done on the bits, as the x87 and the SSE unit round.
// No floating-point operation is used, so nothing depends on the compiler's
// evaluation of floating-point expressions or on the processor.
#include "crt/runtime_maths.h"

#include "crt/bits.h"
#include "crt/fixed_point.h"
#include "crt/maths_constants.h"

#include <array>

namespace platform::crt::maths {
namespace {

using fixed::U128;

// ---------------------------------------------------------------------------
// Constants derived from those of crt/maths_constants.h.

using constants::kAtanSixteenths;
using constants::kPi;
using constants::kTwoOverPi;
using constants::kX87Pi;
using constants::kX87TwoPi24;

// 1/n! * 2^128 for n = 2 to 35 (entries 0 and 1 unused).
constexpr std::array<U128, 36> kInverseFactorials = [] {
    std::array<U128, 36> table{};
    table[2] = fixed::Make(1ull << 63, 0);
    for (uint32_t n = 3; n < table.size(); ++n) table[n] = fixed::DivSmall(table[n - 1], n);
    return table;
}();

// 1/(2n + 1) * 2^128 for n = 1 to 13 (entry 0 unused).
constexpr std::array<U128, 14> kInverseOdds = [] {
    std::array<U128, 14> table{};
    for (uint32_t n = 1; n < table.size(); ++n) table[n] = fixed::DivSmall(fixed::Make(~0ull, ~0ull), 2 * n + 1);
    return table;
}();

// 2^s mod K (the x87's π above) for s = 0 to 104.
constexpr std::array<U128, 105> kPowersOfTwoModX87Pi = [] {
    std::array<U128, 105> table{};
    table[0] = fixed::Make(0, 1);
    for (size_t s = 1; s < table.size(); ++s) {
        U128 doubled = fixed::ShiftLeft(table[s - 1], 1);
        if (!fixed::Less(doubled, kX87Pi))
            doubled = fixed::Sub(doubled, kX87Pi);
        table[s] = doubled;
    }
    return table;
}();

// Taylor terms kept: the first term left out is below 2^-129 over the
// ranges the kernels are called on (|r| <= π/4 for sine and cosine, |u| <=
// 1/32 for the arctangent).
constexpr int kSinTerms = 15;   // up to r^31 / 31!
constexpr int kCosTerms = 17;   // up to r^34 / 34!
constexpr int kAtanTerms = 13;  // up to u^27 / 27

// ---------------------------------------------------------------------------
// Real numbers with 128-bit mantissas.

// (-1)^negative * mantissa * 2^(exponent - 128), the mantissa's top bit set
// (so the magnitude lies in [2^(exponent - 1), 2^exponent)), or zero.
// inexact: the value was rounded or truncated from the real one (which
// never falls on a rounding boundary of the formats below).
struct Real {
    bool negative = false;
    int exponent = 0;
    U128 mantissa;
    bool inexact = false;
};

bool IsZero(const Real& v)
{
    return fixed::IsZero(v.mantissa);
}

// mantissa * 2^(exponent - 128), normalised.
Real Normalised(bool negative, U128 mantissa, int exponent, bool inexact)
{
    Real v;
    v.negative = negative;
    v.inexact = inexact;
    if (fixed::IsZero(mantissa))
        return v;
    const int shift = fixed::LeadingZeros(mantissa);
    v.mantissa = fixed::ShiftLeft(mantissa, shift);
    v.exponent = exponent - shift;
    return v;
}

// integer * 2^scale, exactly.
Real FromInteger(bool negative, U128 integer, int scale)
{
    return Normalised(negative, integer, scale + 128, false);
}

// A fraction in Q0.128 (or, with integerBits = 2, a number below 4 in
// Q2.126) as a Real.
Real FromFixed(bool negative, U128 value, int integerBits)
{
    return Normalised(negative, value, integerBits, true);
}

// The magnitude as a Q0.128 fraction (bits below 2^-128 dropped), for a
// magnitude below 1.
U128 ToFixed(const Real& v)
{
    return fixed::ShiftRight(v.mantissa, -v.exponent);
}

// a / b for nonzero magnitudes.
Real Divide(const Real& a, const Real& b)
{
    bool inexact = false;
    const bool negative = a.negative != b.negative;
    if (fixed::Less(a.mantissa, b.mantissa)) {
        // The quotient of the mantissas lies in (1/2, 1).
        const U128 q = fixed::DivFraction(a.mantissa, b.mantissa, &inexact);
        return Normalised(negative, q, a.exponent - b.exponent, true);
    }
    // In [1, 2): one and the fraction of (a - b) / b.
    const U128 fraction = fixed::DivFraction(fixed::Sub(a.mantissa, b.mantissa), b.mantissa, &inexact);
    const U128 q = fixed::Make((1ull << 63) | (fraction.hi >> 1), (fraction.hi << 63) | (fraction.lo >> 1));
    return Normalised(negative, q, a.exponent - b.exponent + 1, true);
}

// ---------------------------------------------------------------------------
// Rounding to the formats, ties to even, as the x87 (round to nearest) and
// the SSE unit do.

// The x87's rounding of a real result to its 64-bit significand.
Extended RoundToExtended(const Real& v)
{
    Extended e;
    e.negative = v.negative;
    if (IsZero(v))
        return e;
    uint64_t keep = v.mantissa.hi;
    int exponent = v.exponent - 1;
    const bool half = (v.mantissa.lo >> 63) != 0;
    const bool rest = (v.mantissa.lo << 1) != 0 || v.inexact;
    if (half && (rest || (keep & 1))) {
        if (++keep == 0) {
            keep = 1ull << 63;
            ++exponent;
        }
    }
    e.exponent = exponent;
    e.significand = keep;
    return e;
}

// An IEEE binary format: significand bits (the leading one included) and
// the exponent of its smallest normal number; the largest is -minExponent + 1.
struct Format {
    int precision;
    int minExponent;
};
constexpr Format kDouble{53, -1022};
constexpr Format kFloat{24, -126};

// The bits of v (plus, with sticky, something below its last bit) rounded to
// the format, with gradual underflow.
uint64_t Encode(Format format, const Extended& v, bool sticky)
{
    const int exponentBits = format.minExponent == kDouble.minExponent ? 11 : 8;
    const int fractionBits = format.precision - 1;
    const uint64_t sign = v.negative ? 1ull << (fractionBits + exponentBits) : 0;
    if (v.significand == 0)
        return sign;
    // Bits of the significand below the format's last place.
    const int drop = 64 - format.precision + (v.exponent < format.minExponent ? format.minExponent - v.exponent : 0);
    uint64_t keep;
    bool half, rest;
    if (drop > 64) {
        keep = 0;
        half = false;
        rest = true;
    } else if (drop == 64) {
        keep = 0;
        half = (v.significand >> 63) != 0;
        rest = (v.significand << 1) != 0 || sticky;
    } else {
        keep = v.significand >> drop;
        half = ((v.significand >> (drop - 1)) & 1) != 0;
        rest = (v.significand & ((1ull << (drop - 1)) - 1)) != 0 || sticky;
    }
    if (half && (rest || (keep & 1)))
        ++keep;
    const uint64_t hidden = 1ull << fractionBits;
    const int maxExponent = -format.minExponent + 1;
    if (v.exponent < format.minExponent) {
        // A subnormal; one rounded up to the smallest normal number gets the
        // exponent field 1 from the carry.
        return sign | keep;
    }
    int exponent = v.exponent;
    if (keep == hidden << 1) {
        keep >>= 1;
        ++exponent;
    }
    if (exponent > maxExponent)
        return sign | (((1ull << exponentBits) - 1) << fractionBits);
    const uint64_t biased = static_cast<uint64_t>(exponent + maxExponent);
    return sign | (biased << fractionBits) | (keep - hidden);
}

// A finite value of the format, exactly.
Extended Decode(Format format, uint64_t bits)
{
    const int exponentBits = format.minExponent == kDouble.minExponent ? 11 : 8;
    const int fractionBits = format.precision - 1;
    const int maxExponent = -format.minExponent + 1;
    Extended e;
    e.negative = ((bits >> (fractionBits + exponentBits)) & 1) != 0;
    const uint64_t fraction = bits & ((1ull << fractionBits) - 1);
    const int biased = static_cast<int>((bits >> fractionBits) & ((1ull << exponentBits) - 1));
    uint64_t significand = biased == 0 ? fraction : fraction | (1ull << fractionBits);
    if (significand == 0)
        return e;
    const int exponent = (biased == 0 ? format.minExponent : biased - maxExponent) - fractionBits;
    const int shift = fixed::LeadingZeros64(significand);
    e.significand = significand << shift;
    e.exponent = exponent + 63 - shift;
    return e;
}

// An extended value stored as a double (fstp m64), then converted to float
// (cvtsd2ss).
float ThroughDouble(const Extended& v)
{
    const uint64_t d = Encode(kDouble, v, false);
    return FloatFrom(static_cast<uint32_t>(Encode(kFloat, Decode(kDouble, d), false)));
}

float ToFloat(const Extended& v)
{
    return FloatFrom(static_cast<uint32_t>(Encode(kFloat, v, false)));
}

// A real result rounded once to double: truncated to 64 bits, the rest
// kept as a sticky bit.
Extended Truncated(const Real& v, bool* sticky)
{
    Extended e;
    e.negative = v.negative;
    e.exponent = v.exponent - 1;
    e.significand = v.mantissa.hi;
    *sticky = v.mantissa.lo != 0 || v.inexact;
    return e;
}

// ---------------------------------------------------------------------------
// Kernels, for |r| <= π/4.

// r^2 as a Q0.128 fraction.
U128 Square(const Real& r)
{
    return fixed::ShiftRight(fixed::MulHigh(r.mantissa, r.mantissa), -2 * r.exponent);
}

Real SinKernel(const Real& r)
{
    if (IsZero(r))
        return r;
    const U128 u = Square(r);
    // sin r = r (1 - u (1/3! - u (1/5! - ...))); each bracket is positive.
    U128 h = kInverseFactorials[2 * kSinTerms + 1];
    for (int k = kSinTerms - 1; k >= 1; --k) h = fixed::Sub(kInverseFactorials[2 * k + 1], fixed::MulHigh(u, h));
    const U128 d = fixed::MulHigh(u, h);
    return Normalised(r.negative, fixed::Sub(r.mantissa, fixed::MulHigh(r.mantissa, d)), r.exponent, true);
}

Real CosKernel(const Real& r)
{
    if (IsZero(r))
        return FromInteger(false, fixed::Make(0, 1), 0);
    const U128 u = Square(r);
    // cos r = 1 - u (1/2! - u (1/4! - ...)).
    U128 g = kInverseFactorials[2 * kCosTerms];
    for (int k = kCosTerms - 1; k >= 1; --k) g = fixed::Sub(kInverseFactorials[2 * k], fixed::MulHigh(u, g));
    const U128 d = fixed::MulHigh(u, g);
    // Just below one when d vanished below 2^-128.
    const U128 value = fixed::IsZero(d) ? fixed::Make(~0ull, ~0ull) : fixed::Sub(U128{}, d);
    return Normalised(false, value, 0, true);
}

Real AtanKernel(const Real& u)
{
    if (IsZero(u))
        return u;
    const U128 w = Square(u);
    // atan u = u (1 - w (1/3 - w (1/5 - ...))).
    U128 h = kInverseOdds[kAtanTerms];
    for (int k = kAtanTerms - 1; k >= 1; --k) h = fixed::Sub(kInverseOdds[k], fixed::MulHigh(w, h));
    const U128 d = fixed::MulHigh(w, h);
    return Normalised(u.negative, fixed::Sub(u.mantissa, fixed::MulHigh(u.mantissa, d)), u.exponent, true);
}

// ---------------------------------------------------------------------------
// The x87's argument reduction.

// A float's magnitude as m * 2^e, m below 2^24 (zero for zero).
struct Binary {
    uint32_t m;
    int e;
};

Binary Magnitude(float x)
{
    const uint32_t bits = Bits(x);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    const uint32_t fraction = bits & 0x7FFFFFu;
    if (biased == 0)
        return {fraction, -149};
    return {fraction | 0x800000u, biased - 150};
}

struct Reduced {
    int quadrant;  // of the multiple of π/2 taken away, modulo 4
    Real r;        // what is left, |r| <= π/4
};

// v = m * 2^e below 2^63, reduced as fsin, fcos and fsincos reduce: v - q K
// 2^-65 for the integer q nearest to v / (K 2^-65), exactly.
Reduced ReduceByX87Pi(bool negative, Binary v)
{
    if (v.m == 0 || v.e < -40)
        return {0, FromInteger(negative, fixed::Make(0, v.m), v.e)};
    // N = m 2^s, s = e + 65, and R = N mod K, from 2^s mod K.
    const int s = v.e + 65;
    const U128 product = fixed::MulSmall(kPowersOfTwoModX87Pi[s], v.m);
    // The quotient of product by K, estimated low from the top bits.
    const uint64_t estimate = fixed::ShiftRight(product, 40).lo / (fixed::ShiftRight(kX87Pi, 40).lo + 1);
    U128 remainder = fixed::Sub(product, fixed::MulSmall(kX87Pi, estimate));
    while (!fixed::Less(remainder, kX87Pi)) remainder = fixed::Sub(remainder, kX87Pi);
    // N = Q K + R with N a multiple of 4 and K = 3 (mod 4): Q = R (mod 4).
    int quadrant = static_cast<int>(remainder.lo & 3);
    bool rNegative = negative;
    // The nearest multiple: R above K/2 is K - R below the next one (K is
    // odd, so there is no tie).
    if (fixed::Less(kX87Pi, fixed::ShiftLeft(remainder, 1))) {
        remainder = fixed::Sub(kX87Pi, remainder);
        quadrant = (quadrant + 1) & 3;
        rNegative = !negative;
    }
    if (negative)
        quadrant = (4 - quadrant) & 3;
    return {quadrant, FromInteger(rNegative, remainder, -65)};
}

// x as the x87 instructions take it: from 2^63 on, first the runtime's
// exact remainder by the x87's 2π (fprem1) under 24-bit precision.
Reduced ReduceForX87(float x)
{
    const bool negative = (Bits(x) >> 31) != 0;
    Binary v = Magnitude(x);
    if (v.e + 23 >= 63) {
        // |x| = m 2^e with e + 21 >= 40: the remainder of m 2^(e + 21) by
        // 0xC90FDB, nearest (0xC90FDB is odd: no tie).
        uint64_t power = 1;
        for (int i = 0; i < v.e + 21; ++i) power = (power * 2) % kX87TwoPi24;
        uint64_t remainder = (v.m * power) % kX87TwoPi24;
        bool below = false;
        if (2 * remainder > kX87TwoPi24) {
            remainder = kX87TwoPi24 - remainder;
            below = true;
        }
        return ReduceByX87Pi(negative != below, {static_cast<uint32_t>(remainder), -21});
    }
    return ReduceByX87Pi(negative, v);
}

Real Negated(Real v)
{
    v.negative = !v.negative;
    return v;
}

// sin(r + q π/2) and cos(r + q π/2).
Real SinOfReduced(const Reduced& v)
{
    switch (v.quadrant) {
        case 0:
            return SinKernel(v.r);
        case 1:
            return CosKernel(v.r);
        case 2:
            return Negated(SinKernel(v.r));
        default:
            return Negated(CosKernel(v.r));
    }
}

Real CosOfReduced(const Reduced& v)
{
    switch (v.quadrant) {
        case 0:
            return CosKernel(v.r);
        case 1:
            return Negated(SinKernel(v.r));
        case 2:
            return Negated(CosKernel(v.r));
        default:
            return SinKernel(v.r);
    }
}

// ---------------------------------------------------------------------------
// The tangent's exact reduction by π/2.

// The bits of 2/π from bit `first` (bit 1 is the first after the binary
// point) on, as four words, most significant first.
void TwoOverPiBits(int first, uint64_t (&words)[4])
{
    const int skip = first - 1;
    const int word = skip / 64, bit = skip % 64;
    for (int i = 0; i < 4; ++i) {
        const uint64_t high = kTwoOverPi[word + i];
        const uint64_t low = kTwoOverPi[word + i + 1];
        words[i] = bit == 0 ? high : (high << bit) | (low >> (64 - bit));
    }
}

// x = m 2^e (|x| >= 1/2): x - k π/2 for the nearest integer k, with k's parity.
Reduced ReduceByPi(bool negative, Binary v)
{
    // The terms of x 2/π from bits of 2/π before bit max(1, e) are
    // multiples of 2, which the tangent does not see.
    const int first = v.e >= 1 ? v.e : 1;
    uint64_t window[4];
    TwoOverPiBits(first, window);
    // product = m * window, five words, most significant first; x 2/π mod 2
    // = product 2^-point, point = first + 255 - e.
    uint64_t product[5] = {};
    uint64_t carry = 0;
    for (int i = 3; i >= 0; --i) {
        const U128 p = fixed::Add(fixed::Mul64(window[i], v.m), fixed::Make(0, carry));
        product[i + 1] = p.lo;
        carry = p.hi;
    }
    product[0] = carry;
    const int point = first + 255 - v.e;  // 255 to 280
    // The bit at 2^0 (k's parity) and the 128 bits after the point.
    auto bitAt = [&product](int position) {  // position 0 = least significant
        return static_cast<int>((product[4 - position / 64] >> (position % 64)) & 1);
    };
    int parity = bitAt(point);
    // The fraction's words, most significant first: bits point-1 down to 0,
    // aligned so that bit point-1 is the top bit of fraction[0].
    uint64_t fraction[5] = {};
    {
        const int shift = 320 - point;  // left shift of the whole product
        const int wordShift = shift / 64, bitShift = shift % 64;
        for (int i = 0; i < 5; ++i) {
            const int source = i + wordShift;
            const uint64_t high = source < 5 ? product[source] : 0;
            const uint64_t low = source + 1 < 5 ? product[source + 1] : 0;
            fraction[i] = bitShift == 0 ? high : (high << bitShift) | (low >> (64 - bitShift));
        }
    }
    // The nearest integer: a fraction of one half or more is 1 - fraction
    // below the next one.
    bool below = false;
    if ((fraction[0] >> 63) != 0) {
        below = true;
        parity ^= 1;
        // 1 - fraction, as the two's complement of the five words.
        bool borrow = true;
        for (int i = 4; i >= 0; --i) {
            fraction[i] = ~fraction[i] + (borrow ? 1 : 0);
            borrow = borrow && fraction[i] == 0;
        }
    }
    // The fraction's leading one and the 128 bits from it.
    int lead = 0;
    while (lead < 4 && fraction[lead] == 0) ++lead;
    const int zeros = lead * 64 + fixed::LeadingZeros64(fraction[lead]);
    uint64_t top[2];
    for (int i = 0; i < 2; ++i) {
        const int source = zeros / 64 + i;
        const uint64_t high = source < 5 ? fraction[source] : 0;
        const uint64_t low = source + 1 < 5 ? fraction[source + 1] : 0;
        top[i] = zeros % 64 == 0 ? high : (high << (zeros % 64)) | (low >> (64 - zeros % 64));
    }
    const Real f = Normalised(negative != below, fixed::Make(top[0], top[1]), -zeros, true);
    // r = f π/2, π/2 being kPi * 2^-127.
    const Real r = Normalised(f.negative, fixed::MulHigh(f.mantissa, kPi), f.exponent + 1, true);
    return {parity, r};
}

// ---------------------------------------------------------------------------
// fpatan.

struct DoubleParts {
    bool negative;
    bool zero;
    bool infinite;
    bool nan;
    uint64_t m;  // the significand, 53 bits with its leading one at bit 52
    int e;       // |value| = m 2^e
};

DoubleParts Parts(double d)
{
    const uint64_t bits = Bits(d);
    DoubleParts p{};
    p.negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((1ull << 52) - 1);
    if (biased == 0x7FF) {
        p.infinite = fraction == 0;
        p.nan = fraction != 0;
        return p;
    }
    if (biased == 0 && fraction == 0) {
        p.zero = true;
        return p;
    }
    uint64_t m = biased == 0 ? fraction : fraction | (1ull << 52);
    int e = (biased == 0 ? 1 : biased) - 1075;
    while ((m >> 52) == 0) {
        m <<= 1;
        --e;
    }
    p.m = m;
    p.e = e;
    return p;
}

// Multiples of π/4 in Q2.126.
U128 QuarterPis(int n)
{
    const U128 quarter = fixed::ShiftRight(kPi, 2);
    U128 sum;
    for (int i = 0; i < n; ++i) sum = fixed::Add(sum, quarter);
    return sum;
}

// atan(n / d) for 0 < n <= d, both m 2^e.
Real AtanOfRatio(const DoubleParts& n, const DoubleParts& d)
{
    const Real z = Divide(FromInteger(false, fixed::Make(0, n.m), n.e), FromInteger(false, fixed::Make(0, d.m), d.e));
    // The sixteenth nearest to z (z < 1/32 keeps 0).
    const int j = z.exponent < -4 ? 0 : static_cast<int>(fixed::ShiftRight(z.mantissa, 123 - z.exponent).lo + 1) / 2;
    if (j == 0)
        return AtanKernel(z);
    // atan z = atan(j/16) + atan u, u = (16 n - j d) / (16 d + j n), on
    // integers: n = mn 2^(en - ed) d-units with en - ed >= -6.
    const int shift = n.e - d.e;  // -6 to 0 once the mantissas are aligned
    const U128 nInt = fixed::Make(0, n.m);
    const U128 dInt = fixed::ShiftLeft(fixed::Make(0, d.m), -shift);
    const U128 sixteenN = fixed::ShiftLeft(nInt, 4), jD = fixed::MulSmall(dInt, static_cast<uint64_t>(j));
    const U128 denominator = fixed::Add(fixed::ShiftLeft(dInt, 4), fixed::MulSmall(nInt, static_cast<uint64_t>(j)));
    const bool uNegative = fixed::Less(sixteenN, jD);
    const U128 numerator = uNegative ? fixed::Sub(jD, sixteenN) : fixed::Sub(sixteenN, jD);
    U128 angle = kAtanSixteenths[j];
    if (!fixed::IsZero(numerator)) {
        const Real u = Divide(FromInteger(uNegative, numerator, 0), FromInteger(false, denominator, 0));
        const U128 atanU = ToFixed(AtanKernel(u));
        angle = uNegative ? fixed::Sub(angle, atanU) : fixed::Add(angle, atanU);
    }
    return FromFixed(false, angle, 0);
}

}  // namespace

bool Same(const Extended& a, const Extended& b)
{
    return a.negative == b.negative && a.significand == b.significand &&
           (a.significand == 0 || a.exponent == b.exponent);
}

bool Adjacent(const Extended& a, const Extended& b)
{
    if (a.negative != b.negative || a.significand == 0 || b.significand == 0)
        return false;
    if (a.exponent == b.exponent)
        return a.significand - b.significand == 1 || b.significand - a.significand == 1;
    const Extended& low = a.exponent < b.exponent ? a : b;
    const Extended& high = a.exponent < b.exponent ? b : a;
    return high.exponent == low.exponent + 1 && low.significand == ~0ull && high.significand == 1ull << 63;
}

Extended X87Sin(float x)
{
    return RoundToExtended(SinOfReduced(ReduceForX87(x)));
}

Extended X87Cos(float x)
{
    return RoundToExtended(CosOfReduced(ReduceForX87(x)));
}

Extended X87Atan2(double y, double x)
{
    const DoubleParts py = Parts(y), px = Parts(x);
    // The angle, unsigned, in quarters of π and what is added to them.
    Real angle;
    if (py.zero || px.infinite || py.infinite || px.zero) {
        int quarters;
        if (py.infinite)
            quarters = px.infinite ? (px.negative ? 3 : 1) : 2;
        else if (px.infinite || py.zero)
            quarters = px.negative ? 4 : 0;
        else
            quarters = 2;  // x = 0, y finite and not zero
        angle = FromFixed(false, QuarterPis(quarters), 2);
    } else {
        const bool steep = py.e > px.e || (py.e == px.e && py.m > px.m);
        const Real theta = steep ? AtanOfRatio(px, py) : AtanOfRatio(py, px);
        if (!steep && !px.negative) {
            angle = theta;
        } else {
            // Q2.126: π/2 - θ, π - θ or π/2 + θ.
            const U128 t = fixed::ShiftRight(theta.mantissa, 2 - theta.exponent);
            const U128 base = QuarterPis(steep ? 2 : 4);
            angle = FromFixed(false, steep && px.negative ? fixed::Add(base, t) : fixed::Sub(base, t), 2);
        }
    }
    angle.negative = py.negative;
    return RoundToExtended(angle);
}

float Sin(float x)
{
    const uint32_t bits = Bits(x);
    if ((bits & 0x7F800000u) == 0x7F800000u)
        return (bits & 0x7FFFFFu) != 0 ? FloatFrom(bits | 0x400000u) : FloatFrom(0x7FC00000u);
    return ThroughDouble(X87Sin(x));
}

float Cos(float x)
{
    const uint32_t bits = Bits(x);
    if ((bits & 0x7F800000u) == 0x7F800000u)
        return (bits & 0x7FFFFFu) != 0 ? FloatFrom(bits | 0x400000u) : FloatFrom(0x7FC00000u);
    return ThroughDouble(X87Cos(x));
}

void SinCos(float x, float* sine, float* cosine)
{
    const uint32_t bits = Bits(x);
    if ((bits & 0x7F800000u) == 0x7F800000u) {
        // fsincos of an infinity is the x87's default NaN, negative.
        const float nan = FloatFrom((bits & 0x7FFFFFu) != 0 ? bits | 0x400000u : 0xFFC00000u);
        *sine = nan;
        *cosine = nan;
        return;
    }
    const Reduced v = ReduceForX87(x);
    *sine = ToFloat(RoundToExtended(SinOfReduced(v)));
    *cosine = ToFloat(RoundToExtended(CosOfReduced(v)));
}

float Tan(float x)
{
    const uint32_t bits = Bits(x);
    if ((bits & 0x7F800000u) == 0x7F800000u)
        return FloatFrom((bits & 0x7FFFFFu) != 0 ? bits | 0x400000u : 0xFFC00000u);
    const bool negative = (bits >> 31) != 0;
    const Binary v = Magnitude(x);
    // Below 1/2 nothing is taken away (π/4 > 1/2).
    Reduced reduced{0, FromInteger(negative, fixed::Make(0, v.m), v.e)};
    if (v.m != 0 && v.e + 24 >= 0)
        reduced = ReduceByPi(negative, v);
    Real tangent;
    if (IsZero(reduced.r))
        tangent = reduced.r;
    else if (reduced.quadrant == 0)
        tangent = Divide(SinKernel(reduced.r), CosKernel(reduced.r));
    else
        tangent = Negated(Divide(CosKernel(reduced.r), SinKernel(reduced.r)));
    bool sticky = false;
    const Extended truncated = Truncated(tangent, &sticky);
    const uint64_t d = Encode(kDouble, truncated, sticky);
    return FloatFrom(static_cast<uint32_t>(Encode(kFloat, Decode(kDouble, d), false)));
}

double Atan2(double y, double x)
{
    const uint64_t yBits = Bits(y), xBits = Bits(x);
    const bool yNan = (yBits & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull;
    const bool xNan = (xBits & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull;
    if (yNan || xNan) {
        // Loaded onto the x87 each NaN is quieted; of two, fpatan keeps the
        // one with the larger significand, and of two equal ones the
        // positive one.
        const uint64_t quiet = 0x0008000000000000ull, significand = 0x000FFFFFFFFFFFFFull;
        const uint64_t qy = yBits | quiet, qx = xBits | quiet;
        if (!xNan)
            return DoubleFrom(qy);
        if (!yNan)
            return DoubleFrom(qx);
        if ((qy & significand) != (qx & significand))
            return DoubleFrom((qy & significand) > (qx & significand) ? qy : qx);
        return DoubleFrom(qy < qx ? qy : qx);
    }
    return DoubleFrom(Encode(kDouble, X87Atan2(y, x), false));
}

}  // namespace platform::crt::maths
