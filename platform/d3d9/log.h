// One-line diagnostics of the Direct3D layer, on stderr.
#pragma once

#include <atomic>

namespace platform::d3d9 {

// Prints "d3d9: <message>" the first time `once` is seen unset, then sets it.
void LogOnce(std::atomic<bool>& once, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Prints "d3d9: <message>" every time.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform::d3d9
