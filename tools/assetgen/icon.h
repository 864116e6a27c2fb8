#pragma once

#include "image.h"

constexpr int kIconSize = 64;

// The desktop icon, kIconSize square, made of the game's own textures: the
// ground, the enemy's fur as a disc, and a hit-point bar across the top.
Image MakeIcon();
