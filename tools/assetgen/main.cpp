// assetgen OUTDIR: writes the game's default meshes and bitmaps into OUTDIR,
// byte for byte the same on every run. The repository's data/ folder holds
// its output; regenerate it with "assetgen data" from the repository root.
#include <cstdio>
#include <exception>

#include "asset_set.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n");
        return 2;
    }
    try {
        return WriteAssets(GenerateAssets(), argv[1]) ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
}
