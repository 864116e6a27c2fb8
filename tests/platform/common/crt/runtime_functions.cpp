#include "runtime_functions.h"

#include <math.h>
#include <stdlib.h>
#include <cmath>
#include <cstdlib>

namespace crttest {

const RuntimeFunctions& Runtime()
{
    static const RuntimeFunctions functions = {
        &std::srand,
        &std::rand,
        static_cast<float (*)(float)>(&std::sin),
        static_cast<float (*)(float)>(&std::cos),
        static_cast<float (*)(float)>(&std::tan),
        static_cast<double (*)(double, double)>(&std::atan2),
        &::srand,
        &::rand,
        &::sinf,
        &::cosf,
        &::sincosf,
        &::tanf,
        &::atan2,
    };
    return functions;
}

void SinCosAsTheGame(float angle, float* sine, float* cosine)
{
    *cosine = std::cos(angle);
    *sine = std::sin(angle);
}

}  // namespace crttest
