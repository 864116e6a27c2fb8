#pragma once

#include <cstdint>

// A small fixed-seed generator (xorshift32), so that the textures' grain is
// the same on every run and every system.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed != 0 ? seed : 0x9E3779B9u) {}

    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }

    // A whole number from 0 to range - 1.
    int Below(int range) { return static_cast<int>(Next() % static_cast<uint32_t>(range)); }

    // A number in [0, 1), from the top 24 bits.
    double Unit() { return static_cast<double>(Next() >> 8) / 16777216.0; }

private:
    uint32_t state;
};
