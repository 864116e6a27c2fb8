#pragma once

// One quadtree node over a w x h block of cells whose vertices lie
// contiguously in the terrain's vertex buffer, so one draw call draws it all.
struct TerrainNode {
    float centerX;
    float centerZ;
    float radius;
    int primitiveCount;
    int firstVertex;
    // (x0, z0), (x0 + w/2, z0), (x0, z0 + h/2), (x0 + w/2, z0 + h/2); all null
    // in a leaf.
    TerrainNode* children[4];
};
