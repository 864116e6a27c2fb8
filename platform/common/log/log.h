// One-line diagnostics of the Direct3D layer, on stderr, and on Windows also
// in the layer's log file (SetLogCopy).
#pragma once

#include <atomic>

namespace platform::d3d9 {

// Prints "d3d9: <message>" the first time `once` is seen unset, then sets it.
void LogOnce(std::atomic<bool>& once, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Prints "d3d9: <message>" every time.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Prints the line as it is, without the prefix.
void LogLine(const char* line);

// Every line printed from now on is also handed, without its newline, to
// `copy` (null: to nothing more). A program without a console sets it to
// keep the lines in a file.
void SetLogCopy(void (*copy)(const char* line));

}  // namespace platform::d3d9
