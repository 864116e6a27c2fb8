#pragma once

// Degrees to radians: the 32-bit float nearest pi/180. Headings are stored in
// degrees and multiplied by this just before their cosine or sine is taken.
constexpr float kDegreesToRadians = 0.017453292f;
