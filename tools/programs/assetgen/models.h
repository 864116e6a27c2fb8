#pragma once

#include "mesh_builder.h"

// The five meshes, in model units, each facing its own −z.

// A cowboy 1.65 tall, feet at y = −0.9, hat top at y = 0.75. Drawn with
// lighting off, so its colour comes from the atlas only: every material is
// white and textured.
MeshBuilder MakeCowboy();

// A tiger about 0.59 wide, 1.13 tall and 1.95 long, feet at y = −0.83, for a
// sixfold enlargement with its origin 5.03 above the ground. Drawn lit with no
// lights, so each material's diffuse colour (times its texture) shows.
MeshBuilder MakeTiger();

// Projectiles centred on the origin, filling their collision boxes of
// 0.2 × 0.1 × 0.4, 1 × 1 × 1 and 2 × 2 × 2; untextured, lit.
MeshBuilder MakeShot();
MeshBuilder MakeEnemyShot();
MeshBuilder MakeEnemyBigShot();
