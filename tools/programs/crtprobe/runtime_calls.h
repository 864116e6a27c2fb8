// The runtime's functions called as the game calls them (std::sin on a
// float, std::atan2 on doubles), each through a function the compiler may
// neither inline nor specialise, on arguments it cannot see, so that each
// result comes from the run-time library and not from constant folding.
// Each build makes of the calls what it makes of the game's: the Linux
// build reaches platform/common/crt, the Windows build its runtime.
#pragma once

namespace crtprobe {

float Sin(float x);
float Cos(float x);
float Tan(float x);
float Sqrt(float x);
double Atan2(double y, double x);
// Sine and cosine of one argument, as the game moves a player or a shot: an
// optimising GCC merges the two into one sincosf call on both builds.
void SinCos(float x, float* sine, float* cosine);
void Seed(unsigned seed);
int Rand();

}  // namespace crtprobe
