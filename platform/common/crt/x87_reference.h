// The Windows build's runtime maths computed as it computes them, with the
// x87 instructions: the reference that crt_tests and tools/programs/crtprobe
// hold crt/runtime_maths.h against. x86 only; the game does not use it.
//
// The runtime's sine and cosine run fsin, fcos or fsincos on the argument;
// when the instruction reports it out of range (|x| >= 2^63), they take the
// remainder by 2π (fldpi doubled by fadd, which the precision control
// rounds) with fprem1, and run the instruction again. atan2 is fpatan.
#pragma once

#include "crt/runtime_maths.h"

#include <cstdint>

namespace platform::crt::x87 {

// The x87 precision control of the game's thread during play, as Direct3D
// 9's CreateDevice leaves it (24 bits: control word 0x007F), while an
// object lives; the control word it found is put back after.
class GamePrecision {
public:
    GamePrecision();
    ~GamePrecision();
    GamePrecision(const GamePrecision&) = delete;
    GamePrecision& operator=(const GamePrecision&) = delete;

private:
    uint16_t saved_;
};

// The instructions' extended results, unrounded, for finite arguments.
maths::Extended SinExtended(float x);
maths::Extended CosExtended(float x);
void SinCosExtended(float x, maths::Extended* sine, maths::Extended* cosine);
maths::Extended Atan2Extended(double y, double x);

// The runtime's functions: sin and cos through double, sincos straight to
// float, infinities and NaNs as the runtime gives them.
float Sin(float x);
float Cos(float x);
void SinCos(float x, float* sine, float* cosine);
double Atan2(double y, double x);

}  // namespace platform::crt::x87
