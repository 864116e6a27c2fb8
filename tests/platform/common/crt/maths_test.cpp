// The portable maths of platform/common/crt (crt/runtime_maths.h): its
// integer arithmetic, its constants computed again from their definitions,
// and, on x86, a sample of what tools/programs/crtprobe's proof compares
// exhaustively: the x87's results, through the same roundings.
#include "crt/bits.h"
#include "crt/fixed_point.h"
#include "crt/maths_constants.h"
#include "crt/runtime_maths.h"
#if VALDRUNE_CRT_X87
#include "crt/x87_reference.h"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

namespace fixed = platform::crt::fixed;
namespace maths = platform::crt::maths;
namespace constants = platform::crt::maths::constants;

using platform::crt::Bits;

float Float(uint32_t u)
{
    return platform::crt::FloatFrom(u);
}

double Double(uint64_t u)
{
    return platform::crt::DoubleFrom(u);
}

// splitmix64.
struct Random {
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
};

// ---------------------------------------------------------------------------
// The integer arithmetic, against products and quotients done another way:
// by 16-bit digits.

using Digits = std::vector<uint32_t>;  // 16-bit digits, least significant first

Digits DigitsOf(fixed::U128 v)
{
    Digits d;
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint32_t>((v.lo >> (16 * i)) & 0xFFFF));
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint32_t>((v.hi >> (16 * i)) & 0xFFFF));
    return d;
}

Digits Product(const Digits& a, const Digits& b)
{
    std::vector<uint64_t> sum(a.size() + b.size() + 1, 0);
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) sum[i + j] += static_cast<uint64_t>(a[i]) * b[j];
    Digits d(sum.size());
    uint64_t carry = 0;
    for (size_t i = 0; i < sum.size(); ++i) {
        carry += sum[i];
        d[i] = static_cast<uint32_t>(carry & 0xFFFF);
        carry >>= 16;
    }
    return d;
}

// Digits from the first given on (drops the lower ones), as a U128.
fixed::U128 Upper(const Digits& d, size_t first)
{
    fixed::U128 v;
    for (size_t i = 0; i < 8 && first + i < d.size(); ++i) {
        if (i < 4)
            v.lo |= static_cast<uint64_t>(d[first + i]) << (16 * i);
        else
            v.hi |= static_cast<uint64_t>(d[first + i]) << (16 * (i - 4));
    }
    return v;
}

std::vector<fixed::U128> Operands()
{
    std::vector<fixed::U128> values = {
        fixed::Make(0, 0),
        fixed::Make(0, 1),
        fixed::Make(0, ~0ull),
        fixed::Make(1, 0),
        fixed::Make(~0ull, ~0ull),
        fixed::Make(1ull << 63, 0),
        fixed::Make(0xFFFFFFFFu, 0xFFFFFFFF00000000u),
        constants::kPi,
    };
    Random random{42};
    for (int i = 0; i < 200; ++i) {
        const uint64_t hi = random.Next(), lo = random.Next();
        // Some with short halves, where carries between the halves matter.
        values.push_back(fixed::Make(i % 3 == 0 ? hi >> (i % 64) : hi, lo));
    }
    return values;
}

TEST(CrtFixedPointTest, ProductsAreExact)
{
    for (const fixed::U128& a : Operands()) {
        for (const fixed::U128& b : {fixed::Make(0, 3), fixed::Make(0x12345, ~0ull), constants::kX87Pi, a}) {
            const Digits full = Product(DigitsOf(a), DigitsOf(b));
            const fixed::U128 high = fixed::MulHigh(a, b), low64 = fixed::Mul64(a.lo, b.lo);
            EXPECT_TRUE(fixed::Equal(high, Upper(full, 8)))
                << std::hex << a.hi << ":" << a.lo << " * " << b.hi << ":" << b.lo;
            EXPECT_TRUE(
                fixed::Equal(low64, Upper(Product(DigitsOf(fixed::Make(0, a.lo)), DigitsOf(fixed::Make(0, b.lo))), 0)));
        }
    }
}

// a - b for a >= b (false when a < b), digit by digit.
bool Subtract(Digits a, const Digits& b, Digits* difference)
{
    int64_t borrow = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const int64_t d = static_cast<int64_t>(a[i]) - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0 ? 1 : 0;
        a[i] = static_cast<uint32_t>(d + (borrow << 16));
    }
    for (size_t i = a.size(); i < b.size(); ++i)
        if (b[i] != 0)
            return false;
    *difference = a;
    return borrow == 0;
}

// q = DivFraction(n, d) is floor(n 2^128 / d): 0 <= n 2^128 - q d < d.
TEST(CrtFixedPointTest, QuotientsAreFloors)
{
    const std::vector<fixed::U128> values = Operands();
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        fixed::U128 n = values[i], d = values[i + 1];
        if (fixed::IsZero(d) || fixed::Equal(n, d))
            continue;
        if (fixed::Less(d, n))
            std::swap(n, d);
        bool inexact = false;
        const fixed::U128 q = fixed::DivFraction(n, d, &inexact);
        Digits shifted(8, 0);
        for (uint32_t digit : DigitsOf(n)) shifted.push_back(digit);
        Digits remainder, beyond;
        ASSERT_TRUE(Subtract(shifted, Product(DigitsOf(q), DigitsOf(d)), &remainder))
            << std::hex << n.hi << ":" << n.lo << " / " << d.hi << ":" << d.lo;
        EXPECT_FALSE(Subtract(remainder, DigitsOf(d), &beyond))
            << std::hex << n.hi << ":" << n.lo << " / " << d.hi << ":" << d.lo;
        bool zero = true;
        for (uint32_t digit : remainder) zero = zero && digit == 0;
        EXPECT_EQ(inexact, !zero);
    }
    // Small divisors: DivSmall against a quotient that multiplies back.
    for (const fixed::U128& a : values) {
        for (uint32_t d : {3u, 7u, 10u, 0xFFFFFFFFu}) {
            const fixed::U128 q = fixed::DivSmall(a, d);
            const fixed::U128 back = fixed::MulSmall(q, d);
            ASSERT_FALSE(fixed::Less(a, back));
            EXPECT_TRUE(fixed::Less(fixed::Sub(a, back), fixed::Make(0, d)));
        }
    }
}

// ---------------------------------------------------------------------------
// The constants, from their definitions, with numbers of 768 bits: value =
// n 2^-704.

struct Big {
    static constexpr int kWords = 24, kFractionBits = 704;
    std::vector<uint32_t> n = std::vector<uint32_t>(kWords, 0);  // least significant first

    static Big Integer(uint32_t v)
    {
        Big b;
        b.n[kFractionBits / 32] = v;
        return b;
    }
    Big& operator+=(const Big& o)
    {
        uint64_t carry = 0;
        for (int i = 0; i < kWords; ++i) {
            carry += static_cast<uint64_t>(n[i]) + o.n[i];
            n[i] = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
        return *this;
    }
    Big& operator-=(const Big& o)
    {
        int64_t borrow = 0;
        for (int i = 0; i < kWords; ++i) {
            int64_t d = static_cast<int64_t>(n[i]) - o.n[i] - borrow;
            borrow = d < 0 ? 1 : 0;
            n[i] = static_cast<uint32_t>(d + (borrow << 32));
        }
        return *this;
    }
    Big& operator*=(uint32_t m)
    {
        uint64_t carry = 0;
        for (int i = 0; i < kWords; ++i) {
            carry += static_cast<uint64_t>(n[i]) * m;
            n[i] = static_cast<uint32_t>(carry);
            carry >>= 32;
        }
        return *this;
    }
    Big& operator/=(uint32_t d)
    {
        uint64_t remainder = 0;
        for (int i = kWords - 1; i >= 0; --i) {
            const uint64_t current = (remainder << 32) | n[i];
            n[i] = static_cast<uint32_t>(current / d);
            remainder = current % d;
        }
        return *this;
    }
    bool IsZero() const
    {
        for (uint32_t w : n)
            if (w != 0)
                return false;
        return true;
    }
    // Bit i of floor(value 2^scale).
    int Bit(int scale, int i) const
    {
        const int at = i + kFractionBits - scale;
        return at < 0 || at >= 32 * kWords ? 0 : static_cast<int>((n[at / 32] >> (at % 32)) & 1);
    }
    // floor(value 2^scale) mod 2^128.
    fixed::U128 Floor(int scale) const
    {
        fixed::U128 v;
        for (int i = 0; i < 64; ++i) {
            v.lo |= static_cast<uint64_t>(Bit(scale, i)) << i;
            v.hi |= static_cast<uint64_t>(Bit(scale, i + 64)) << i;
        }
        return v;
    }
};

// atan(p / q) = sum of (-1)^k (p/q)^(2k + 1) / (2k + 1), for p < q.
Big Atan(uint32_t p, uint32_t q)
{
    Big sum, power = Big::Integer(p);
    power /= q;
    for (uint32_t k = 0; !power.IsZero(); ++k) {
        Big term = power;
        term /= 2 * k + 1;
        if (k % 2 == 0)
            sum += term;
        else
            sum -= term;
        power *= p * p;
        power /= q * q;
    }
    return sum;
}

// Machin: π = 16 atan(1/5) - 4 atan(1/239).
Big Pi()
{
    Big a = Atan(1, 5), b = Atan(1, 239);
    a *= 16;
    b *= 4;
    a -= b;
    return a;
}

TEST(CrtMathsConstantsTest, AreTheirDefinitions)
{
    const Big pi = Pi();
    EXPECT_TRUE(fixed::Equal(constants::kPi, pi.Floor(126)));
    // The x87's π: π to 66 bits, floor(π 2^64).
    EXPECT_TRUE(fixed::Equal(constants::kX87Pi, pi.Floor(64)));
    // fldpi rounds π to 64 bits (to nearest); fadd doubles it and, under
    // 24-bit precision control, rounds that to 24 bits.
    const fixed::U128 pi64 = pi.Floor(62);
    const uint64_t loaded = pi64.lo + static_cast<uint64_t>(pi.Bit(63, 0));
    const uint64_t twoPi24 = (loaded >> 40) + ((loaded >> 39) & 1);
    EXPECT_EQ(constants::kX87TwoPi24, twoPi24);

    for (uint32_t j = 0; j <= 16; ++j) {
        Big atan = j == 16 ? pi : Atan(j, 16);
        if (j == 16)
            atan /= 4;
        EXPECT_TRUE(fixed::Equal(constants::kAtanSixteenths[j], atan.Floor(128))) << "atan(" << j << "/16)";
    }

    // 2/π: T = floor(2/π 2^448) exactly when 0 <= 2^449 - T π < π.
    Big t;
    for (int w = 0; w < 7; ++w) {
        const uint64_t word = constants::kTwoOverPi[6 - w];
        t.n[Big::kFractionBits / 32 - 14 + 2 * w] = static_cast<uint32_t>(word);
        t.n[Big::kFractionBits / 32 - 14 + 2 * w + 1] = static_cast<uint32_t>(word >> 32);
    }
    // t is T 2^-448; T π 2^-448 against 2, with π to 704 bits.
    Big product;
    for (int w = 0; w < Big::kWords; ++w) {
        if (t.n[w] == 0)
            continue;
        Big part = pi;
        part *= t.n[w];
        // part times 2^(32 w - 704), by whole words.
        const int shift = Big::kFractionBits / 32 - w;
        Big shifted;
        for (int i = 0; i + shift < Big::kWords; ++i) shifted.n[i] = part.n[i + shift];
        product += shifted;
    }
    Big gap = Big::Integer(2);
    gap -= product;  // 2 - T π 2^-448, which must lie in [0, π 2^-448)
    Big limit;
    for (int i = 0; i + 448 / 32 < Big::kWords; ++i) limit.n[i] = pi.n[i + 448 / 32];
    EXPECT_EQ(gap.n[Big::kWords - 1] >> 31, 0u) << "T pi above 2";
    bool below = false;
    for (int i = Big::kWords - 1; i >= 0; --i) {
        if (gap.n[i] != limit.n[i]) {
            below = gap.n[i] < limit.n[i];
            break;
        }
    }
    EXPECT_TRUE(below) << "T pi more than pi below 2";
}

// ---------------------------------------------------------------------------
// Special values, as the Windows runtime gives them.

TEST(CrtMathsTest, SpecialValues)
{
    const struct {
        uint32_t x;
        uint32_t sin, cos, sinCosSine, sinCosCosine, tan;
    } cases[] = {
        {0x00000000u, 0x00000000u, 0x3F800000u, 0x00000000u, 0x3F800000u, 0x00000000u},
        {0x80000000u, 0x80000000u, 0x3F800000u, 0x80000000u, 0x3F800000u, 0x80000000u},
        {0x00000001u, 0x00000001u, 0x3F800000u, 0x00000001u, 0x3F800000u, 0x00000001u},
        // Infinities: the runtime's positive NaN; fsincos's and the
        // tangent's default NaN, negative.
        {0x7F800000u, 0x7FC00000u, 0x7FC00000u, 0xFFC00000u, 0xFFC00000u, 0xFFC00000u},
        {0xFF800000u, 0x7FC00000u, 0x7FC00000u, 0xFFC00000u, 0xFFC00000u, 0xFFC00000u},
        // NaNs come back quiet, with their payload and sign.
        {0x7FC00001u, 0x7FC00001u, 0x7FC00001u, 0x7FC00001u, 0x7FC00001u, 0x7FC00001u},
        {0x7FA00000u, 0x7FE00000u, 0x7FE00000u, 0x7FE00000u, 0x7FE00000u, 0x7FE00000u},
        {0xFFC00000u, 0xFFC00000u, 0xFFC00000u, 0xFFC00000u, 0xFFC00000u, 0xFFC00000u},
    };
    for (const auto& c : cases) {
        const float x = Float(c.x);
        float sine = 0, cosine = 0;
        maths::SinCos(x, &sine, &cosine);
        EXPECT_EQ(Bits(maths::Sin(x)), c.sin) << std::hex << c.x;
        EXPECT_EQ(Bits(maths::Cos(x)), c.cos) << std::hex << c.x;
        EXPECT_EQ(Bits(sine), c.sinCosSine) << std::hex << c.x;
        EXPECT_EQ(Bits(cosine), c.sinCosCosine) << std::hex << c.x;
        EXPECT_EQ(Bits(maths::Tan(x)), c.tan) << std::hex << c.x;
    }

    const double pi = Double(0x400921FB54442D18ull), halfPi = Double(0x3FF921FB54442D18ull);
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double y, x;
        uint64_t angle;
    } pairs[] = {
        {0.0, 0.0, 0},
        {-0.0, 0.0, 0x8000000000000000ull},
        {0.0, -0.0, Bits(pi)},
        {-0.0, -0.0, Bits(-pi)},
        {1.0, 0.0, Bits(halfPi)},
        {-1.0, -0.0, Bits(-halfPi)},
        {inf, inf, 0x3FE921FB54442D18ull},
        {inf, -inf, 0x4002D97C7F3321D2ull},
        {-inf, 1.0, Bits(-halfPi)},
        {1.0, -inf, Bits(pi)},
        {-1.0, inf, 0x8000000000000000ull},
        // A quotient below the doubles: zero, or the smallest subnormal.
        {Double(1), 0x1p1000, 0},
        {0x1p-1000, 0x1p74, 1},
        // NaNs: quieted; of two, the larger significand, or the positive one.
        {Double(0x7FF0000000000001ull), 1.0, 0x7FF8000000000001ull},
        {1.0, Double(0xFFF4000000000000ull), 0xFFFC000000000000ull},
        {Double(0x7FF8000000000001ull), Double(0xFFF8000000000002ull), 0xFFF8000000000002ull},
        {Double(0xFFF8000000000000ull), Double(0x7FF8000000000000ull), 0x7FF8000000000000ull},
    };
    for (const auto& p : pairs) EXPECT_EQ(Bits(maths::Atan2(p.y, p.x)), p.angle) << p.y << ", " << p.x;
}

#if VALDRUNE_CRT_X87
// ---------------------------------------------------------------------------
// A sample of the proof (tools/programs/crtprobe prove).

namespace x87 = platform::crt::x87;

using maths::Adjacent;
using maths::Same;

std::vector<uint32_t> SampleFloats()
{
    std::vector<uint32_t> sample;
    // Spread over every bit pattern, both signs, all exponents.
    for (uint64_t b = 0; b <= 0xFFFFFFFFu; b += 32771) sample.push_back(static_cast<uint32_t>(b));
    // Where the game's angles are: [-8, 8].
    Random random{7};
    for (int i = 0; i < 60000; ++i) {
        const uint32_t exponent = 100 + static_cast<uint32_t>(random.Next() % 30);
        sample.push_back(static_cast<uint32_t>(random.Next() & 0x807FFFFFu) | (exponent << 23));
    }
    return sample;
}

TEST(CrtMathsX87Test, FloatsAreTheX87s)
{
    const x87::GamePrecision precision;
    int extendedDiffer = 0, total = 0;
    for (uint32_t bits : SampleFloats()) {
        const float x = Float(bits);
        float s = 0, c = 0, xs = 0, xc = 0;
        maths::SinCos(x, &s, &c);
        x87::SinCos(x, &xs, &xc);
        ASSERT_EQ(Bits(maths::Sin(x)), Bits(x87::Sin(x))) << std::hex << bits;
        ASSERT_EQ(Bits(maths::Cos(x)), Bits(x87::Cos(x))) << std::hex << bits;
        ASSERT_EQ(Bits(s), Bits(xs)) << std::hex << bits;
        ASSERT_EQ(Bits(c), Bits(xc)) << std::hex << bits;
        if (!std::isfinite(x))
            continue;
        // The instruction's own result is the correctly rounded one or its
        // neighbour.
        const maths::Extended ours[] = {maths::X87Sin(x), maths::X87Cos(x)};
        const maths::Extended theirs[] = {x87::SinExtended(x), x87::CosExtended(x)};
        for (int i = 0; i < 2; ++i) {
            ++total;
            if (Same(ours[i], theirs[i]))
                continue;
            ++extendedDiffer;
            ASSERT_TRUE(Adjacent(ours[i], theirs[i])) << std::hex << bits;
        }
    }
    // About 1 in 100 extended results of this processor's x87 are not the
    // correctly rounded ones; none of them changed a float.
    EXPECT_LT(extendedDiffer, total / 20);
}

// What the model takes from the precision control: the instructions
// ignore it, and only the runtime's 2π, reduced for arguments from 2^63 on,
// is rounded by it.
TEST(CrtMathsX87Test, OnlyTheReductionFrom2To63OnSeesThePrecisionControl)
{
    Random random{3};
    int hugeDiffer = 0, huge = 0;
    for (int i = 0; i < 20000; ++i) {
        const uint32_t exponent = 64 + static_cast<uint32_t>(random.Next() % 190);
        const float x = Float(static_cast<uint32_t>(random.Next() & 0x807FFFFFu) | (exponent << 23));
        const double y = Double(random.Next() & 0xBFFFFFFFFFFFFFFFull),
                     w = Double(random.Next() & 0xBFFFFFFFFFFFFFFFull);
        maths::Extended defaults[5], game[5];
        defaults[0] = x87::SinExtended(x);
        defaults[1] = x87::CosExtended(x);
        x87::SinCosExtended(x, &defaults[2], &defaults[3]);
        defaults[4] = x87::Atan2Extended(y, w);
        {
            const x87::GamePrecision precision;
            game[0] = x87::SinExtended(x);
            game[1] = x87::CosExtended(x);
            x87::SinCosExtended(x, &game[2], &game[3]);
            game[4] = x87::Atan2Extended(y, w);
        }
        const bool reduced = std::fabs(x) >= 0x1p63f;
        huge += reduced ? 1 : 0;
        bool differ = false;
        for (int k = 0; k < 5; ++k) differ = differ || !Same(defaults[k], game[k]);
        if (reduced)
            hugeDiffer += differ ? 1 : 0;
        else
            ASSERT_FALSE(differ) << std::hex << Bits(x) << " " << Bits(y) << " " << Bits(w);
    }
    EXPECT_GT(huge, 1000);
    EXPECT_GT(hugeDiffer, huge * 9 / 10);
}

TEST(CrtMathsX87Test, TangentAgreesWithTheCLibrarysExtendedTangent)
{
    // The correctly rounded double tangent, rounded to float, against the
    // C library's extended one rounded to double and float (in the default
    // precision control): the two doubles differ only where the extended
    // result falls on a double's rounding boundary, which no float of the
    // sample sees.
    for (uint32_t bits : SampleFloats()) {
        const float x = Float(bits);
        ASSERT_EQ(Bits(maths::Tan(x)), Bits(static_cast<float>(static_cast<double>(tanl(x))))) << std::hex << bits;
    }
}

TEST(CrtMathsX87Test, Atan2IsTheX87sWhereItsOwnResultIsCorrectlyRounded)
{
    const x87::GamePrecision precision;
    Random random{11};
    int doublesDiffer = 0;
    for (int i = 0; i < 200000; ++i) {
        double y, x;
        if (i % 2 == 0) {
            // The enemy's aim: float differences within the field.
            y = static_cast<float>((static_cast<double>(random.Next() >> 11) * 0x1p-53 - 0.5) * 140);
            x = static_cast<float>((static_cast<double>(random.Next() >> 11) * 0x1p-53 - 0.5) * 140);
        } else {
            // Finite doubles with exponents at most 8 apart.
            const uint64_t a = random.Next();
            const uint64_t exponent = (((a >> 52) & 0x7FF) + random.Next() % 17 - 8) & 0x7FF;
            y = Double(a);
            x = Double((random.Next() & 0x800FFFFFFFFFFFFFull) | (exponent << 52));
            if (!std::isfinite(y) || !std::isfinite(x))
                continue;
        }
        const double ours = maths::Atan2(y, x), theirs = x87::Atan2(y, x);
        ASSERT_EQ(Bits(static_cast<float>(ours)), Bits(static_cast<float>(theirs))) << y << ", " << x;
        const maths::Extended e = maths::X87Atan2(y, x), r = x87::Atan2Extended(y, x);
        ASSERT_TRUE(Same(e, r) || Adjacent(e, r)) << y << ", " << x;
        if (Bits(ours) != Bits(theirs)) {
            ++doublesDiffer;
            EXPECT_FALSE(Same(e, r)) << "the doubles differ, fpatan's extended results do not: " << y << ", " << x;
        }
    }
    EXPECT_LT(doublesDiffer, 100);
}

TEST(CrtMathsX87Test, SpecialAtan2PairsAreTheX87s)
{
    const uint64_t values[] = {
        0,
        0x8000000000000000ull,
        1,
        0x8000000000000001ull,
        0x000FFFFFFFFFFFFFull,
        0x0010000000000000ull,
        0x3FF0000000000000ull,
        0xBFF0000000000000ull,
        0x7FEFFFFFFFFFFFFFull,
        0xFFEFFFFFFFFFFFFFull,
        0x7FF0000000000000ull,
        0xFFF0000000000000ull,
        0x7FF8000000000000ull,
        0xFFF8000000000000ull,
        0x7FF0000000000001ull,
        0xFFF4000000000000ull,
        0x7FF8000000000001ull,
        0xFFF8000000000001ull,
    };
    for (uint64_t y : values)
        for (uint64_t x : values)
            EXPECT_EQ(Bits(maths::Atan2(Double(y), Double(x))), Bits(x87::Atan2(Double(y), Double(x))))
                << std::hex << y << ", " << x;
}
#endif

}  // namespace
