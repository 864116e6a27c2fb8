// Where each element of a flexible-vertex-format vertex lies. Elements come in
// the fixed order position, (blend weights), normal, point size, diffuse,
// specular, texture coordinates.
#pragma once

#include <d3d9.h>

#include <cstdint>

namespace platform::d3d9 {

struct FvfLayout {
    bool valid = false;        // has a position and a known size
    bool transformed = false;  // XYZRHW: screen-space positions, never lit
    bool blended = false;      // carries blend weights, which are skipped
    UINT size = 0;             // bytes per vertex
    int normal = -1;           // byte offsets, -1 when absent
    int diffuse = -1;
    int specular = -1;
    UINT texCount = 0;
    int texCoord[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    UINT texComponents[8] = {};
};

FvfLayout DescribeFvf(DWORD fvf);

// Vertices (or indices) that `count` primitives of `type` consume; 0 for an
// unknown type.
uint64_t ElementsForPrimitives(D3DPRIMITIVETYPE type, UINT count);

}  // namespace platform::d3d9
