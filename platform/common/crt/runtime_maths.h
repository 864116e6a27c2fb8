// The single-precision sine, cosine and tangent and the double atan2 of the
// Windows build's runtime, computed bit for bit in portable C++ (integer
// arithmetic only), so that every build of the game, on any processor, moves
// the player, the shots and the enemy's aim by the same amounts.
//
// What the Windows build computes while the game plays (after Direct3D 9's
// CreateDevice has set the x87 to 24-bit precision):
//
//   Sin, Cos   the x87's fsin or fcos in extended precision, rounded to
//              double and then to float; a positive NaN for infinities
//   SinCos     fsincos in extended precision, rounded to float once
//   Tan        the double tangent, correctly rounded, rounded to float
//   Atan2      fpatan in extended precision, rounded to double
//
// fsin, fcos and fsincos reduce their argument themselves while |x| < 2^63,
// by multiples of π/2 taken from the x87's own 66-bit π, exactly. From 2^63
// on they leave it as it is, and the runtime first takes the exact remainder
// by the x87's 2π, which the 24-bit precision rounds to 0xC90FDB * 2^-21.
// The results are the instruction's results rounded correctly to the 64
// bits of the extended format (the x87 itself is within about 0.54 of a unit
// of those bits; see docs/crt-maths.md for where that shows).
#pragma once

#include <cstdint>

namespace platform::crt::maths {

// A finite value of the x87's extended format:
// (-1)^negative * significand * 2^(exponent - 63), the significand's top bit
// set; zero has a zero significand.
struct Extended {
    bool negative = false;
    int exponent = 0;
    uint64_t significand = 0;
};

// Whether two extended values are the same, and whether they are nonzero
// neighbours (one unit of the last place apart).
bool Same(const Extended& a, const Extended& b);
bool Adjacent(const Extended& a, const Extended& b);

// The extended results of the runtime's x87 instructions for a finite
// argument, before any rounding to double or float: fsin (and fsincos's
// sine), fcos (and fsincos's cosine), and fpatan of y and x (any doubles but
// NaNs).
Extended X87Sin(float x);
Extended X87Cos(float x);
Extended X87Atan2(double y, double x);

float Sin(float x);
float Cos(float x);
void SinCos(float x, float* sine, float* cosine);
float Tan(float x);
double Atan2(double y, double x);

}  // namespace platform::crt::maths
