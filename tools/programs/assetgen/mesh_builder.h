#pragma once

#include <string>
#include <vector>

#include "vec3.h"

// A material as a text .x file states it. The face colour is what the game
// shows for a lit mesh (it copies diffuse over ambient and has no lights);
// an empty texture name means the faces are drawn untextured.
struct XMaterial {
    std::string name;
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
    double alpha = 1.0;
    double power = 0.0;
    Vec3 specular;
    Vec3 emissive;
    std::string texture;
};

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// One polygon, convex and planar, its corners clockwise as seen from outside
// (the front-facing order under counter-clockwise culling). A reader splits
// it into the fan (0, 1, 2), (0, 2, 3), ...
struct MeshFace {
    std::vector<int> corners;
    int material = 0;
};

// A named run of faces (a hat brim, a leg), kept so that checks can find the
// parts of a figure again.
struct MeshPart {
    std::string name;
    int firstFace = 0;
    int faceCount = 0;
};

struct Bounds {
    Vec3 min;
    Vec3 max;
    Vec3 Center() const { return (min + max) * 0.5; }
};

// An indexed, flat-shaded polygon mesh: every face has vertices of its own
// with the face normal, so no reader ever has to split a vertex.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    int AddMaterial(const XMaterial& material);
    // Faces added from now on belong to a new part of this name.
    void BeginPart(const std::string& name);
    // Adds one face; corners clockwise from outside, one uv per corner.
    void AddPolygon(const std::vector<Vec3>& corners, const std::vector<Vec2>& uvs, int material);

    const std::string& Name() const { return name; }
    const std::vector<XMaterial>& Materials() const { return materials; }
    const std::vector<MeshVertex>& Vertices() const { return vertices; }
    const std::vector<MeshFace>& Faces() const { return faces; }
    const std::vector<MeshPart>& Parts() const { return parts; }

    Bounds MeshBounds() const;
    // Bounds of the first part of that name; throws if there is none.
    Bounds PartBounds(const std::string& part) const;

private:
    Bounds FaceRangeBounds(int firstFace, int faceCount) const;

    std::string name;
    std::vector<XMaterial> materials;
    std::vector<MeshVertex> vertices;
    std::vector<MeshFace> faces;
    std::vector<MeshPart> parts;
};
