// Reads a .x file into the merged mesh that D3DXLoadMeshFromX returns: every
// Mesh of the file, frame transforms applied, polygons split into triangle
// fans, vertices split where one position has several normals, triangles
// sorted by material. Internal to the platform layer: the tests, the tools and
// the fuzz target use it to see why a file was refused.
#pragma once

#include <d3dx9.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::xfile {

struct LoadedMaterial {
    D3DMATERIAL9 material{};
    bool hasTexture = false;
    std::string texture;  // exactly as written in the file
};

struct LoadedMesh {
    DWORD fvf = 0;
    DWORD stride = 0;
    DWORD numVertices = 0;
    DWORD numFaces = 0;
    std::vector<uint8_t> vertices;           // numVertices * stride bytes, in FVF order
    std::vector<uint32_t> indices;           // 3 per face, faces sorted by attribute
    std::vector<DWORD> attributes;           // one per face
    std::vector<D3DXATTRIBUTERANGE> ranges;  // one per attribute that has faces, by attribute id
    std::vector<LoadedMaterial> materials;   // one per attribute id
    std::vector<uint32_t> pointReps;         // per vertex: the vertex it was split from (itself if none)
};

struct XFileResult {
    HRESULT hr = E_FAIL;
    // Empty on success; otherwise what is wrong and where (line or byte offset).
    std::string message;
    LoadedMesh mesh;
};

// Parses a whole .x file held in memory. Never throws; any input gives either
// a mesh or a failure result.
XFileResult ReadXFile(const void* data, size_t size);

// Why the last D3DXLoadMeshFromXA / D3DXLoadMeshFromXInMemory call on this
// thread failed; empty after a success.
const std::string& LastLoadMessage();

// Three neighbour face indices per face, 0xFFFFFFFF where an edge has no
// neighbour. Faces are neighbours when they share an edge between the same two
// positions (vertices split for their normals count as one position).
std::vector<DWORD> ComputeAdjacency(const LoadedMesh& mesh);

}  // namespace platform::xfile
