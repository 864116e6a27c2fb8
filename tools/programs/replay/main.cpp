// replay DEMO [-o FILE]: the game state after every frame of a demo, one line
// a frame, from the world in ./data. Floats are written as their bits in hex,
// so two builds agree on a line only when they agree on every bit.
// replay --summary DEMO [-o FILE]: what the play went through (patterns,
// hits, contact pushes, frames without input), for choosing demos.
#include "replay.h"

#include "files/regular_file.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const char* demo = nullptr;
    const char* output = nullptr;
    bool summary = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0)
            summary = true;
        else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (!demo && argv[i][0] != '-')
            demo = argv[i];
        else
            demo = nullptr, i = argc;
    }
    if (!demo) {
        std::fprintf(stderr, "usage: replay [--summary] DEMO [-o FILE]\n");
        return 2;
    }
    // Binary, so that Windows writes the same bytes as Linux.
    std::FILE* out = output ? std::fopen(output, "wb") : stdout;
    if (!out) {
        std::fprintf(stderr, "replay: %s: cannot be written\n", platform::files::PrintableName(output).c_str());
        return 1;
    }
    std::string error;
    const bool ok = summary ? SummariseDemo(demo, out, error) : ReplayDemo(demo, out, error);
    if (output && std::fclose(out) != 0 && ok) {
        std::fprintf(stderr, "replay: %s: writing failed\n", platform::files::PrintableName(output).c_str());
        return 1;
    }
    if (!ok) {
        std::fprintf(stderr, "replay: %s: %s\n", platform::files::PrintableName(demo).c_str(), error.c_str());
        return 1;
    }
    return 0;
}
