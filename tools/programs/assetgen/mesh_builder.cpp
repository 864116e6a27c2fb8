#include "mesh_builder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

MeshBuilder::MeshBuilder(std::string name) : name(std::move(name)) {}

int MeshBuilder::AddMaterial(const XMaterial& material)
{
    materials.push_back(material);
    return static_cast<int>(materials.size()) - 1;
}

void MeshBuilder::BeginPart(const std::string& partName)
{
    parts.push_back({partName, static_cast<int>(faces.size()), 0});
}

void MeshBuilder::AddPolygon(const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs, int material)
{
    if (corners.size() < 3 || corners.size() != uvs.size()) {
        throw std::invalid_argument("a face needs at least three corners and one uv per corner");
    }
    if (material < 0 || material >= static_cast<int>(materials.size())) {
        throw std::invalid_argument("face material out of range");
    }
    if (parts.empty()) {
        BeginPart(name);
    }
    // Left-handed, clockwise from outside: (c1 - c0) x (c2 - c0) points outward.
    const Vec3 normal = Normalize(Cross(corners[1] - corners[0], corners[2] - corners[0]));
    MeshFace face;
    face.material = material;
    for (size_t i = 0; i < corners.size(); ++i) {
        face.corners.push_back(static_cast<int>(vertices.size()));
        vertices.push_back({corners[i], normal, uvs[i]});
    }
    faces.push_back(std::move(face));
    ++parts.back().faceCount;
}

Bounds MeshBuilder::FaceRangeBounds(int firstFace, int faceCount) const
{
    const double inf = std::numeric_limits<double>::infinity();
    Bounds bounds{{inf, inf, inf}, {-inf, -inf, -inf}};
    for (int f = firstFace; f < firstFace + faceCount; ++f) {
        for (int index : faces[f].corners) {
            const Vec3& p = vertices[index].position;
            bounds.min = {std::min(bounds.min.x, p.x), std::min(bounds.min.y, p.y), std::min(bounds.min.z, p.z)};
            bounds.max = {std::max(bounds.max.x, p.x), std::max(bounds.max.y, p.y), std::max(bounds.max.z, p.z)};
        }
    }
    return bounds;
}

Bounds MeshBuilder::MeshBounds() const
{
    return FaceRangeBounds(0, static_cast<int>(faces.size()));
}

Bounds MeshBuilder::PartBounds(const std::string& part) const
{
    for (const MeshPart& p : parts) {
        if (p.name == part) {
            return FaceRangeBounds(p.firstFace, p.faceCount);
        }
    }
    throw std::invalid_argument("no part named " + part);
}
