// The runtime functions as the game's code reaches them, taken in a
// translation unit of their own, so that the compiler of the tests sees
// neither the functions nor their arguments and folds nothing.
#pragma once

namespace crttest {

struct RuntimeFunctions {
    // Through the C++ names the game calls (std::sin on a float is the
    // library's inline overload, which calls sinf).
    void (*srand)(unsigned);
    int (*rand)();
    float (*sin)(float);
    float (*cos)(float);
    float (*tan)(float);
    double (*atan2)(double, double);
    // The C functions themselves, as the linker resolved them.
    void (*cSrand)(unsigned);
    int (*cRand)();
    float (*cSinf)(float);
    float (*cCosf)(float);
    void (*cSincosf)(float, float*, float*);
    float (*cTanf)(float);
    double (*cAtan2)(double, double);
};

const RuntimeFunctions& Runtime();

// The sine and the cosine of one angle, written as the game moves a player
// or a shot; an optimising GCC makes one sincosf call of them.
void SinCosAsTheGame(float angle, float* sine, float* cosine);

}  // namespace crttest
