// Plays a demo file through the game world directly, without a window or the
// system's devices, and writes one line per frame with the whole game state.
// The same source builds for Linux and for Windows, so the two builds' lines
// can be compared byte for byte.
#pragma once

#include <cstdio>
#include <string>

// Plays the demo at `path` from the current working directory (which holds
// data/) and writes its trace to `out`. Returns false, with `error`, when the
// demo cannot be read or the world cannot be loaded.
bool ReplayDemo(const std::string& path, std::FILE* out, std::string& error);

// What a demo's play went through, for choosing demos that cover the game:
// written to `out` as one "name value" line each after the play.
bool SummariseDemo(const std::string& path, std::FILE* out, std::string& error);
