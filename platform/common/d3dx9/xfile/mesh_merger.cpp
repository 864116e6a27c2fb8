#include "mesh_merger.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::xfile {
namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;

// Vertices of meshes that have no colours while another mesh of the file does.
constexpr DWORD kDefaultColor = 0xFFFFFFFFu;

LoadedMaterial DefaultMaterial()
{
    // The material D3DX reports for a file without any MeshMaterialList.
    LoadedMaterial m;
    m.material.Diffuse = {0.5f, 0.5f, 0.5f, 0.0f};
    m.material.Specular = {0.5f, 0.5f, 0.5f, 0.0f};
    return m;
}

}  // namespace

MeshMerger::MeshMerger() = default;

void MeshMerger::Add(const RawMesh& mesh)
{
    const SplitVertices split = SplitByNormals(mesh);
    const uint32_t base = uint32_t(positions_.size() / 3);
    AppendVertices(mesh, split);
    const uint32_t materialBase = AppendMaterials(mesh);
    AppendTriangles(mesh, mesh.hasNormals ? split.corners : mesh.faceCorners, base, materialBase);
}

MeshMerger::SplitVertices MeshMerger::SplitByNormals(const RawMesh& mesh)
{
    const uint32_t count = uint32_t(mesh.positions.size() / 3);
    SplitVertices split;
    split.positions = mesh.positions;
    split.normals.assign(size_t(count) * 3, 0.0f);
    split.sources.resize(count);
    for (uint32_t i = 0; i < count; ++i) split.sources[i] = i;
    if (!mesh.hasNormals)
        return split;

    // A position keeps the first normal met in face order; each further
    // normal gets a copy of the vertex appended in order of need.
    std::vector<float>& pos = split.positions;
    std::vector<float>& nrm = split.normals;
    std::vector<uint8_t> assigned(count, 0);
    std::vector<uint32_t> nextCopy(count, kNone);
    split.corners.resize(mesh.faceCorners.size());
    for (size_t c = 0; c < mesh.faceCorners.size(); ++c) {
        const uint32_t v = mesh.faceCorners[c];
        const float* n = &mesh.normals[size_t(mesh.normalCorners[c]) * 3];
        if (!assigned[v]) {
            assigned[v] = 1;
            std::memcpy(&nrm[size_t(v) * 3], n, sizeof(float) * 3);
            split.corners[c] = v;
            continue;
        }
        uint32_t u = v;
        for (;;) {
            const float* un = &nrm[size_t(u) * 3];
            if (un[0] == n[0] && un[1] == n[1] && un[2] == n[2])
                break;
            if (nextCopy[u] == kNone) {
                const uint32_t w = uint32_t(pos.size() / 3);
                // Copied out first: inserting a vector's own elements is not
                // allowed, and growing it may move them.
                const float copy[3] = {pos[size_t(v) * 3], pos[size_t(v) * 3 + 1], pos[size_t(v) * 3 + 2]};
                pos.insert(pos.end(), copy, copy + 3);
                nrm.insert(nrm.end(), n, n + 3);
                split.sources.push_back(v);
                nextCopy[u] = w;
                nextCopy.push_back(kNone);
                u = w;
                break;
            }
            u = nextCopy[u];
        }
        split.corners[c] = u;
    }
    return split;
}

void MeshMerger::AppendVertices(const RawMesh& mesh, const SplitVertices& split)
{
    const std::vector<float>& pos = split.positions;
    const std::vector<float>& nrm = split.normals;
    const uint32_t localCount = uint32_t(pos.size() / 3);
    const uint32_t base = uint32_t(positions_.size() / 3);

    // Positions as points; normals by the inverse transpose of the upper 3x3
    // (computed as the cofactor matrix, signed by the determinant) and
    // renormalised, so that scaled and sheared frames keep normals
    // perpendicular to their surfaces.
    const D3DXMATRIX& m = mesh.world;
    const float c00 = m._22 * m._33 - m._23 * m._32, c01 = m._23 * m._31 - m._21 * m._33,
                c02 = m._21 * m._32 - m._22 * m._31;
    const float c10 = m._13 * m._32 - m._12 * m._33, c11 = m._11 * m._33 - m._13 * m._31,
                c12 = m._12 * m._31 - m._11 * m._32;
    const float c20 = m._12 * m._23 - m._13 * m._22, c21 = m._13 * m._21 - m._11 * m._23,
                c22 = m._11 * m._22 - m._12 * m._21;
    const float det = m._11 * c00 + m._12 * c01 + m._13 * c02;
    const float sign = det < 0.0f ? -1.0f : 1.0f;
    positions_.reserve(positions_.size() + pos.size());
    normals_.reserve(normals_.size() + pos.size());
    for (uint32_t i = 0; i < localCount; ++i) {
        const float x = pos[size_t(i) * 3], y = pos[size_t(i) * 3 + 1], z = pos[size_t(i) * 3 + 2];
        positions_.push_back(x * m._11 + y * m._21 + z * m._31 + m._41);
        positions_.push_back(x * m._12 + y * m._22 + z * m._32 + m._42);
        positions_.push_back(x * m._13 + y * m._23 + z * m._33 + m._43);
        const float nx = nrm[size_t(i) * 3], ny = nrm[size_t(i) * 3 + 1], nz = nrm[size_t(i) * 3 + 2];
        float tx = sign * (nx * c00 + ny * c10 + nz * c20);
        float ty = sign * (nx * c01 + ny * c11 + nz * c21);
        float tz = sign * (nx * c02 + ny * c12 + nz * c22);
        const float length = std::sqrt(tx * tx + ty * ty + tz * tz);
        if (length > 0.0f && std::isfinite(length)) {
            tx /= length;
            ty /= length;
            tz /= length;
        } else {
            tx = ty = tz = 0.0f;
        }
        normals_.push_back(tx);
        normals_.push_back(ty);
        normals_.push_back(tz);
        const uint32_t original = split.sources[i];
        colors_.push_back(mesh.hasColors ? mesh.colors[original] : kDefaultColor);
        texCoords_.push_back(mesh.hasTexCoords ? mesh.texCoords[size_t(original) * 2] : 0.0f);
        texCoords_.push_back(mesh.hasTexCoords ? mesh.texCoords[size_t(original) * 2 + 1] : 0.0f);
        pointReps_.push_back(base + original);
    }
    anyNormals_ |= mesh.hasNormals;
    anyColors_ |= mesh.hasColors;
    anyTexCoords_ |= mesh.hasTexCoords;
}

uint32_t MeshMerger::AppendMaterials(const RawMesh& mesh)
{
    // A mesh without a list adds no material: its faces take the index the
    // next mesh's first material gets, as D3DX gives them. That is past the
    // last material when no list follows; such faces belong to no subset the
    // materials name. Only a file without any list gets a default material.
    const uint32_t materialBase = uint32_t(materials_.size());
    if (mesh.hasMaterialList) {
        anyMaterialList_ = true;
        materials_.insert(materials_.end(), mesh.materials.begin(), mesh.materials.end());
    }
    return materialBase;
}

void MeshMerger::AppendTriangles(const RawMesh& mesh, const std::vector<uint32_t>& faceCorners, uint32_t base,
                                 uint32_t materialBase)
{
    // Polygons become fans: (v0, v1, v2), (v0, v2, v3), ...
    size_t c = 0;
    for (size_t f = 0; f < mesh.faceSizes.size(); ++f) {
        const uint32_t n = mesh.faceSizes[f];
        const uint32_t attribute = materialBase + (mesh.hasMaterialList ? mesh.faceMaterials[f] : 0);
        for (uint32_t k = 1; k + 1 < n; ++k) {
            triangles_.push_back(base + faceCorners[c]);
            triangles_.push_back(base + faceCorners[c + k]);
            triangles_.push_back(base + faceCorners[c + k + 1]);
            triangleAttributes_.push_back(attribute);
        }
        c += n;
    }
}

HRESULT MeshMerger::Finish(const std::map<std::string, LoadedMaterial>& namedMaterials, LoadedMesh& out,
                           std::string& error)
{
    if (positions_.empty()) {
        error = "the file holds no mesh with vertices";
        return E_FAIL;
    }
    out = LoadedMesh();
    if (!anyMaterialList_) {
        MaterialSlot slot;
        slot.value = DefaultMaterial();
        materials_.assign(1, slot);
    }
    out.materials.reserve(materials_.size());
    for (const MaterialSlot& slot : materials_) {
        if (!slot.isReference) {
            out.materials.push_back(slot.value);
            continue;
        }
        auto found = namedMaterials.find(slot.referenceName);
        if (found == namedMaterials.end()) {
            error = "material reference {" + slot.referenceName + "} at " + slot.where + " names no top-level Material";
            return D3DXERR_INVALIDDATA;
        }
        out.materials.push_back(found->second);
    }

    out.fvf = D3DFVF_XYZ;
    out.stride = 12;
    if (anyNormals_) {
        out.fvf |= D3DFVF_NORMAL;
        out.stride += 12;
    }
    if (anyColors_) {
        out.fvf |= D3DFVF_DIFFUSE;
        out.stride += 4;
    }
    if (anyTexCoords_) {
        out.fvf |= D3DFVF_TEX1;
        out.stride += 8;
    }
    out.numVertices = DWORD(positions_.size() / 3);
    out.numFaces = DWORD(triangleAttributes_.size());

    out.vertices.resize(size_t(out.numVertices) * out.stride);
    uint8_t* dst = out.vertices.data();
    for (DWORD i = 0; i < out.numVertices; ++i) {
        std::memcpy(dst, &positions_[size_t(i) * 3], 12);
        dst += 12;
        if (anyNormals_) {
            std::memcpy(dst, &normals_[size_t(i) * 3], 12);
            dst += 12;
        }
        if (anyColors_) {
            std::memcpy(dst, &colors_[i], 4);
            dst += 4;
        }
        if (anyTexCoords_) {
            std::memcpy(dst, &texCoords_[size_t(i) * 2], 8);
            dst += 8;
        }
    }
    out.pointReps = std::move(pointReps_);

    // Stable counting sort of the triangles by attribute id. Ids run up to
    // the material count (faces of a trailing mesh without a list).
    const size_t idCount = out.materials.size() + 1;
    std::vector<size_t> start(idCount + 1, 0);
    for (uint32_t a : triangleAttributes_) ++start[a + 1];
    for (size_t a = 0; a < idCount; ++a) start[a + 1] += start[a];
    std::vector<size_t> next(start.begin(), start.end() - 1);
    out.indices.resize(triangles_.size());
    out.attributes.resize(triangleAttributes_.size());
    for (size_t t = 0; t < triangleAttributes_.size(); ++t) {
        const uint32_t a = triangleAttributes_[t];
        const size_t slot = next[a]++;
        std::memcpy(&out.indices[slot * 3], &triangles_[t * 3], sizeof(uint32_t) * 3);
        out.attributes[slot] = a;
    }
    for (size_t a = 0; a < idCount; ++a) {
        if (start[a + 1] == start[a])
            continue;
        uint32_t low = kNone, high = 0;
        for (size_t i = start[a] * 3; i < start[a + 1] * 3; ++i) {
            low = std::min(low, out.indices[i]);
            high = std::max(high, out.indices[i]);
        }
        D3DXATTRIBUTERANGE range;
        range.AttribId = DWORD(a);
        range.FaceStart = DWORD(start[a]);
        range.FaceCount = DWORD(start[a + 1] - start[a]);
        range.VertexStart = low;
        range.VertexCount = high - low + 1;
        out.ranges.push_back(range);
    }
    return S_OK;
}

}  // namespace platform::xfile
