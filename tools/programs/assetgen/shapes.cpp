#include "shapes.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "unit_circle.h"

namespace {

void AddQuad(MeshBuilder& mesh, Vec3 topLeft, Vec3 topRight, Vec3 bottomRight, Vec3 bottomLeft, const Paint& paint)
{
    const UvRect& r = paint.uv;
    mesh.AddPolygon({topLeft, topRight, bottomRight, bottomLeft},
                    {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}}, paint.material);
}

double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

int StepDegrees(int count, int turn)
{
    if (count <= 0 || turn % count != 0 || (turn / count) % 15 != 0) {
        throw std::invalid_argument("facet count must divide the turn into multiples of 15 degrees");
    }
    return turn / count;
}

}  // namespace

Block BoxBlock(Vec3 min, Vec3 max)
{
    const double cx = (min.x + max.x) * 0.5;
    const double cz = (min.z + max.z) * 0.5;
    const double hx = (max.x - min.x) * 0.5;
    const double hz = (max.z - min.z) * 0.5;
    return {{cx, min.y, cz}, hx, hz, {cx, max.y, cz}, hx, hz};
}

void AddBlock(MeshBuilder& mesh, const std::string& part, const Block& block, const Paint& paint)
{
    AddBlock(mesh, part, block, paint, paint);
}

void AddBlock(MeshBuilder& mesh, const std::string& part, const Block& block, const Paint& paint, const Paint& front)
{
    auto bottom = [&block](double sx, double sz) {
        return block.bottom + Vec3{sx * block.bottomHalfX, 0.0, sz * block.bottomHalfZ};
    };
    auto top = [&block](double sx, double sz) {
        return block.top + Vec3{sx * block.topHalfX, 0.0, sz * block.topHalfZ};
    };
    mesh.BeginPart(part);
    // Each face is listed as seen from outside: top-left, top-right,
    // bottom-right, bottom-left. Seen from +y, "up" is +z; from −y, "up" is +z.
    AddQuad(mesh, top(-1, -1), top(1, -1), bottom(1, -1), bottom(-1, -1), front);
    AddQuad(mesh, top(1, 1), top(-1, 1), bottom(-1, 1), bottom(1, 1), paint);
    AddQuad(mesh, top(1, -1), top(1, 1), bottom(1, 1), bottom(1, -1), paint);
    AddQuad(mesh, top(-1, 1), top(-1, -1), bottom(-1, -1), bottom(-1, 1), paint);
    AddQuad(mesh, top(-1, 1), top(1, 1), top(1, -1), top(-1, -1), paint);
    AddQuad(mesh, bottom(1, 1), bottom(-1, 1), bottom(-1, -1), bottom(1, -1), paint);
}

void AddPrism(MeshBuilder& mesh, const std::string& part, const Prism& prism, const Paint& paint)
{
    const int step = StepDegrees(prism.sides, 360);
    const Vec3 axis = Normalize(prism.b - prism.a);
    // (u, v, axis) is turned like (x, z, y): u × v = −axis. Going round by
    // increasing angle then runs left to right as seen from outside.
    const Vec3 u = std::fabs(axis.y) > 0.999 ? Vec3{1.0, 0.0, 0.0} : Normalize(Cross({0.0, 1.0, 0.0}, axis));
    const Vec3 v = Cross(u, axis);
    auto ring = [&](Vec3 center, double r1, double r2, int i) {
        const int degrees = prism.startDegrees + i * step;
        return center + u * (r1 * CosDegrees(degrees)) + v * (r2 * SinDegrees(degrees));
    };
    const bool apexA = prism.radiusA1 == 0.0 && prism.radiusA2 == 0.0;
    const bool apexB = prism.radiusB1 == 0.0 && prism.radiusB2 == 0.0;
    const UvRect& r = paint.uv;
    mesh.BeginPart(part);
    for (int i = 0; i < prism.sides; ++i) {
        const Vec3 topLeft = ring(prism.b, prism.radiusB1, prism.radiusB2, i);
        const Vec3 topRight = ring(prism.b, prism.radiusB1, prism.radiusB2, i + 1);
        const Vec3 bottomRight = ring(prism.a, prism.radiusA1, prism.radiusA2, i + 1);
        const Vec3 bottomLeft = ring(prism.a, prism.radiusA1, prism.radiusA2, i);
        const double uLeft = Lerp(r.u0, r.u1, static_cast<double>(i) / prism.sides);
        const double uRight = Lerp(r.u0, r.u1, static_cast<double>(i + 1) / prism.sides);
        if (apexB) {
            mesh.AddPolygon({topLeft, bottomRight, bottomLeft},
                            {{(uLeft + uRight) * 0.5, r.v0}, {uRight, r.v1}, {uLeft, r.v1}}, paint.material);
        } else if (apexA) {
            mesh.AddPolygon({topLeft, topRight, bottomRight},
                            {{uLeft, r.v0}, {uRight, r.v0}, {(uLeft + uRight) * 0.5, r.v1}}, paint.material);
        } else {
            mesh.AddPolygon({topLeft, topRight, bottomRight, bottomLeft},
                            {{uLeft, r.v0}, {uRight, r.v0}, {uRight, r.v1}, {uLeft, r.v1}}, paint.material);
        }
    }
    // Seen from beyond b the ring runs counter-clockwise with the angle, so
    // the cap at b lists it backwards; the cap at a, seen from the other side,
    // lists it forwards.
    auto cap = [&](Vec3 center, double r1, double r2, bool forwards) {
        std::vector<Vec3> corners;
        std::vector<Vec2> uvs;
        for (int k = 0; k < prism.sides; ++k) {
            const int i = forwards ? k : prism.sides - 1 - k;
            const int degrees = prism.startDegrees + i * step;
            corners.push_back(ring(center, r1, r2, i));
            uvs.push_back(
                {Lerp(r.u0, r.u1, 0.5 + 0.5 * CosDegrees(degrees)), Lerp(r.v0, r.v1, 0.5 - 0.5 * SinDegrees(degrees))});
        }
        mesh.AddPolygon(corners, uvs, paint.material);
    };
    if (prism.capB && !apexB) {
        cap(prism.b, prism.radiusB1, prism.radiusB2, false);
    }
    if (prism.capA && !apexA) {
        cap(prism.a, prism.radiusA1, prism.radiusA2, true);
    }
}

void AddSphere(MeshBuilder& mesh, const std::string& part, Vec3 center, double radius, int segments, int rings,
               const Paint& even, const Paint& odd)
{
    const int lonStep = StepDegrees(segments, 360);
    const int latStep = StepDegrees(rings, 180);
    auto point = [&](int ring, int segment) {
        const int lat = -90 + ring * latStep;
        const int lon = segment * lonStep;
        const double c = CosDegrees(lat);
        return center + Vec3{c * CosDegrees(lon), SinDegrees(lat), c * SinDegrees(lon)} * radius;
    };
    mesh.BeginPart(part);
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const Paint& paint = i % 2 == 0 ? even : odd;
            const UvRect& r = paint.uv;
            const Vec3 topLeft = point(j + 1, i);
            const Vec3 topRight = point(j + 1, i + 1);
            const Vec3 bottomRight = point(j, i + 1);
            const Vec3 bottomLeft = point(j, i);
            if (j == 0) {
                mesh.AddPolygon({topLeft, topRight, bottomRight}, {{r.u0, r.v0}, {r.u1, r.v0}, {r.u1, r.v1}},
                                paint.material);
            } else if (j == rings - 1) {
                mesh.AddPolygon({topLeft, bottomRight, bottomLeft}, {{r.u0, r.v0}, {r.u1, r.v1}, {r.u0, r.v1}},
                                paint.material);
            } else {
                AddQuad(mesh, topLeft, topRight, bottomRight, bottomLeft, paint);
            }
        }
    }
}
