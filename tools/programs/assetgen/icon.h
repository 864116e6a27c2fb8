#pragma once

#include "image.h"

// The sizes the desktop icon is installed in (hicolor NxN/apps).
constexpr int kIconSizes[] = {48, 64, 128, 256};
constexpr int kIconSize = 64;

// The desktop icon, size pixels square (16 or more), made of the game's own
// textures: the ground, the enemy's fur as a disc, and a hit-point bar across
// the top. The layout scales with the size; the textures keep their own
// resolution, so a larger icon shows more of them instead of bigger pixels.
Image MakeIcon(int size = kIconSize);

// Parses an icon size argument; 0 when it is not one of kIconSizes.
int ParseIconSize(const char* text);
