// Merges the meshes of a .x file into one, the way D3DXLoadMeshFromX does.
#pragma once

#include "xfile_reader.h"

#include <map>
#include <string>
#include <vector>

namespace platform::xfile {

// A material of a MeshMaterialList: inline, or a reference to a named
// top-level Material resolved when the whole file has been read.
struct MaterialSlot {
    bool isReference = false;
    std::string referenceName;
    std::string where;  // location of the reference, for messages
    LoadedMaterial value;
};

// One Mesh object as read, already checked: every face has at least 3
// corners, every index is in range, normals have one entry per face corner.
struct RawMesh {
    std::vector<float> positions;  // 3 per vertex
    std::vector<uint32_t> faceSizes;
    std::vector<uint32_t> faceCorners;
    bool hasNormals = false;
    std::vector<float> normals;           // 3 per normal, unit length or zero
    std::vector<uint32_t> normalCorners;  // parallel to faceCorners
    bool hasTexCoords = false;
    std::vector<float> texCoords;  // 2 per vertex
    bool hasColors = false;
    std::vector<DWORD> colors;  // 1 per vertex
    bool hasMaterialList = false;
    std::vector<uint32_t> faceMaterials;  // 1 per face
    std::vector<MaterialSlot> materials;
    D3DXMATRIX world;
};

class MeshMerger {
public:
    MeshMerger();

    // Appends one mesh: splits vertices by normal, applies the world matrix,
    // triangulates its polygons as fans and offsets indices and materials.
    void Add(const RawMesh& mesh);

    bool Empty() const { return positions_.empty(); }

    // Resolves material references, sorts triangles by attribute and lays out
    // the vertices. Returns a failure HRESULT and a message on bad data.
    HRESULT Finish(const std::map<std::string, LoadedMaterial>& namedMaterials, LoadedMesh& out, std::string& error);

private:
    // One mesh's vertices after SplitByNormals: positions, with a copy of a
    // position for each further normal it meets.
    struct SplitVertices {
        std::vector<float> positions;   // 3 per vertex
        std::vector<float> normals;     // 3 per vertex, zero without MeshNormals
        std::vector<uint32_t> sources;  // per vertex: the vertex of the mesh it copies
        std::vector<uint32_t> corners;  // faceCorners renumbered; empty without MeshNormals
    };

    static SplitVertices SplitByNormals(const RawMesh& mesh);
    // Appends the split vertices in world space, with their colours, texture
    // coordinates and point representatives.
    void AppendVertices(const RawMesh& mesh, const SplitVertices& split);
    // Gives the attribute id of the mesh's first material.
    uint32_t AppendMaterials(const RawMesh& mesh);
    // Triangulates the faces, whose corners index the vertices from base on.
    void AppendTriangles(const RawMesh& mesh, const std::vector<uint32_t>& faceCorners, uint32_t base,
                         uint32_t materialBase);

    std::vector<float> positions_;
    std::vector<float> normals_;
    std::vector<DWORD> colors_;
    std::vector<float> texCoords_;
    std::vector<uint32_t> pointReps_;
    std::vector<uint32_t> triangles_;
    std::vector<uint32_t> triangleAttributes_;
    std::vector<MaterialSlot> materials_;
    bool anyNormals_ = false;
    bool anyColors_ = false;
    bool anyTexCoords_ = false;
    bool anyMaterialList_ = false;
};

}  // namespace platform::xfile
