// Compares two 32-bit ARGB colours channel by channel, for tests that read
// back pixels; a failure prints both colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace testsupport {

// Each of the four channels of `actual` within `tolerance` of `expected`'s.
inline ::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance) {
            // Formatted here: stream manipulators do not carry over between
            // the pieces of an AssertionResult's message.
            char text[64];
            std::snprintf(text, sizeof text, "colour 0x%08X, expected 0x%08X", unsigned(actual), unsigned(expected));
            return ::testing::AssertionFailure() << text << " (each channel within " << tolerance << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
