#include "unit_circle.h"

#include <cmath>
#include <stdexcept>

namespace {

// cos(15 k degrees) for k = 0..6, that is 0 to 90 degrees.
double CosFirstQuadrant(int steps)
{
    const double sqrt2 = std::sqrt(2.0);
    const double sqrt3 = std::sqrt(3.0);
    const double sqrt6 = std::sqrt(6.0);
    switch (steps) {
        case 0:
            return 1.0;
        case 1:
            return (sqrt6 + sqrt2) / 4.0;
        case 2:
            return sqrt3 / 2.0;
        case 3:
            return sqrt2 / 2.0;
        case 4:
            return 0.5;
        case 5:
            return (sqrt6 - sqrt2) / 4.0;
        default:
            return 0.0;
    }
}

}  // namespace

double CosDegrees(int degrees)
{
    if (degrees % 15 != 0) {
        throw std::invalid_argument("angle is not a multiple of 15 degrees");
    }
    int steps = ((degrees / 15) % 24 + 24) % 24;  // 0..23, a full turn
    if (steps > 12) {
        steps = 24 - steps;  // cos is even
    }
    return steps <= 6 ? CosFirstQuadrant(steps) : -CosFirstQuadrant(12 - steps);
}

double SinDegrees(int degrees)
{
    return CosDegrees(90 - degrees);
}
