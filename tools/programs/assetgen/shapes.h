#pragma once

#include <string>

#include "mesh_builder.h"

// A region of a texture, (u0, v0) its top-left corner. v grows downward, as
// Direct3D reads textures: v = 0 is the top row of the image.
struct UvRect {
    double u0 = 0.0;
    double v0 = 0.0;
    double u1 = 1.0;
    double v1 = 1.0;
};

// How a part looks: its material and the texture region its faces show.
struct Paint {
    int material = 0;
    UvRect uv;
};

// Six faces between an axis-aligned bottom rectangle and an axis-aligned top
// rectangle, each given by its centre and half extents along x and z. Equal
// rectangles make a box; a smaller top tapers it, a shifted top slants it.
struct Block {
    Vec3 bottom;
    double bottomHalfX = 0.0;
    double bottomHalfZ = 0.0;
    Vec3 top;
    double topHalfX = 0.0;
    double topHalfZ = 0.0;
};

Block BoxBlock(Vec3 min, Vec3 max);

// Each face of the block shows the whole region; its −z face (the front of
// every figure) can show a region of its own.
void AddBlock(MeshBuilder& mesh, const std::string& part, const Block& block, const Paint& paint);
void AddBlock(MeshBuilder& mesh, const std::string& part, const Block& block, const Paint& paint, const Paint& front);

// A prism or frustum with elliptical ends around the axis from a to b: end a
// has radii (radiusA1, radiusA2) along its two cross axes, end b likewise.
// An end with both radii 0 is an apex, which makes a cone. The cross axes are
// x and z for a vertical axis; otherwise the horizontal normal of the axis and
// the third axis. 360 / sides and startDegrees must be multiples of 15. The
// side faces share the region's width in turn; the region's top is at b.
struct Prism {
    Vec3 a;
    Vec3 b;
    double radiusA1 = 0.0;
    double radiusA2 = 0.0;
    double radiusB1 = 0.0;
    double radiusB2 = 0.0;
    int sides = 8;
    int startDegrees = 0;
    bool capA = true;
    bool capB = true;
};

void AddPrism(MeshBuilder& mesh, const std::string& part, const Prism& prism, const Paint& paint);

// A globe of segments × rings facets whose segments alternate between two
// paints. 360 / segments and 180 / rings must be multiples of 15.
void AddSphere(MeshBuilder& mesh, const std::string& part, Vec3 center, double radius, int segments, int rings,
               const Paint& even, const Paint& odd);
