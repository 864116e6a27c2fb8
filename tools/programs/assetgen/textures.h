#pragma once

#include "image.h"
#include "shapes.h"

// The player's texture: a 4 × 4 atlas of 16-texel cells, each one material's
// colour or pattern (skin, face, shirt, jeans, ...).
enum class CowboyCell { Skin, Face, Shirt, Jeans, Boots, HatFelt, HatBand, Belt, Buckle, Bandana, Holster, Hair };

constexpr int kCowboyAtlasSize = 64;
constexpr int kCowboyCellSize = 16;

Image MakeCowboyAtlas();
// The texture region of a cell, kept two texels inside its edges so that
// filtering does not pull in the neighbouring cells.
UvRect CowboyCellRect(CowboyCell cell);

// Orange fur with dark wavy bands across v, repeating seamlessly across u.
Image MakeTigerFur();

// The hit-point gauge: rows 0 to 14 the current strip, 15 to 29 the
// background strip, both uniform along the width.
Image MakeHpBar();

// Grass and earth that tiles seamlessly: each terrain cell shows it once.
Image MakeGround();
