#pragma once

// Cosine and sine of whole multiples of 15 degrees, built from square roots
// only. The library's sin and cos are not guaranteed to round the same way on
// every system, and the generated files must be identical everywhere.
double CosDegrees(int degrees);
double SinDegrees(int degrees);
