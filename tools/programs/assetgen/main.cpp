// assetgen OUTDIR: writes the game's default meshes and bitmaps into OUTDIR,
// byte for byte the same on every run. The repository's data/ folder holds
// its output; regenerate it with "assetgen data" from the repository root.
// assetgen --icon FILE [SIZE]: writes the desktop icon, a PNG of SIZE pixels
// square (48, 64, 128 or 256; 64 when left out), to FILE; the build makes
// it, it is not part of data/.
#include <cstdio>
#include <cstring>
#include <exception>

#include "asset_set.h"
#include "icon.h"
#include "png.h"

int main(int argc, char** argv)
{
    const bool icon = (argc == 3 || argc == 4) && std::strcmp(argv[1], "--icon") == 0;
    const int iconSize = argc == 4 ? ParseIconSize(argv[3]) : kIconSize;
    if ((argc != 2 && !icon) || iconSize == 0) {
        std::fprintf(stderr, "usage: assetgen OUTDIR\n       assetgen --icon FILE [48|64|128|256]\n");
        return 2;
    }
    try {
        if (icon) {
            return WriteFile(EncodePng(MakeIcon(iconSize)), argv[2]) ? 0 : 1;
        }
        return WriteAssets(GenerateAssets(), argv[1]) ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "assetgen: %s\n", error.what());
        return 1;
    }
}
