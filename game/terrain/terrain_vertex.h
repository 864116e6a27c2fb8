#pragma once

#include "math/color.h"

#include <d3d9.h>

// One terrain vertex: position, baked shade, texture coordinate.
struct TerrainVertex {
    float x;
    float y;
    float z;
    Color diffuse;
    float tu;
    float tv;
};
static_assert(sizeof(TerrainVertex) == 24, "the terrain vertex format is 24 bytes");

constexpr DWORD kTerrainVertexFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(kTerrainVertexFormat == 322, "position, colour and one texture coordinate");
