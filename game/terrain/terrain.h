#pragma once

#include "math/vector3.h"
#include "terrain/terrain_node.h"
#include "terrain/terrain_vertex.h"

#include <d3d9.h>

class Camera;

// Height samples in rows of 32: grid point (x, z) is element 32 * z + x, so
// the sample at x = 32 of row z is the one at x = 0 of row z + 1. The terrain
// reads grid points with x and z from 0 to 32, elements 0 to 1056.
constexpr int kHeightGridElements = 32 * 32 + 33;
extern float HeightGrid[kHeightGridElements];

// The ground: 32 x 32 cells of 2 world units over x and z from 0 to 64, with
// random heights, lighting baked into the vertex colours, and a quadtree whose
// nodes each own one contiguous run of vertices.
class Terrain {
public:
    static constexpr int kNodeCount = 1 + 4 + 16 + 64 + 256 + 1024;
    static constexpr int kVertexCount = 32 * 32 * 6;
    // Room for ten times the vertices the build writes.
    static constexpr UINT kBufferLength = 61440 * sizeof(TerrainVertex);

    Terrain();
    ~Terrain();
    Terrain(const Terrain&) = delete;
    Terrain& operator=(const Terrain&) = delete;

    // Generates the heights (drawing from rand), builds the vertex buffer and
    // the quadtree and loads "./data/tex1.bmp". The heights are generated even
    // when the vertex buffer cannot be created.
    bool Create(IDirect3DDevice9* device, const Vector3& light);
    // Draws the nodes that the camera's frustum test does not reject, one
    // call per node.
    bool Draw(IDirect3DDevice9* device, const Camera& camera);
    // Height of the drawn surface at world (x, z); 0 outside cells 1 to 31.
    float HeightAt(float x, float z) const;
    // Unit normal of (p2 - p1) x (p3 - p2).
    static Vector3 FaceNormal(const Vector3& p1, const Vector3& p2, const Vector3& p3);
    // Fills node number nodeCount for the w x h cells from (x0, z0) and, in
    // a leaf, the cell's six shaded vertices at vertexCount; both counts
    // advance. Children follow their parent depth first, cells in Z order.
    TerrainNode* BuildNode(int& vertexCount, int& nodeCount, TerrainVertex* memory, int x0, int z0, int w, int h);

    IDirect3DVertexBuffer9* vertexBuffer;
    TerrainNode* nodes;
    IDirect3DTexture9* texture;
    Vector3 lightDir;

private:
    void WriteCell(TerrainVertex* cell, int x0, int z0) const;
    void DrawNode(IDirect3DDevice9* device, const Camera& camera, const TerrainNode* node);
};
