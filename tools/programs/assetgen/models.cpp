#include "models.h"

#include <string>

#include "shapes.h"
#include "textures.h"

namespace {

const char* const kCowboyTexture = "./data/cowboy_skin.bmp";
const char* const kTigerTexture = "./data/tiger_fur.bmp";

XMaterial Textured(const std::string& name, const std::string& texture)
{
    XMaterial m;
    m.name = name;
    m.power = 8.0;
    m.texture = texture;
    return m;
}

XMaterial Coloured(const std::string& name, double red, double green, double blue)
{
    XMaterial m;
    m.name = name;
    m.red = red;
    m.green = green;
    m.blue = blue;
    m.power = 8.0;
    return m;
}

Paint Cell(int material, CowboyCell cell)
{
    return {material, CowboyCellRect(cell)};
}

Prism Vertical(Vec3 bottom, Vec3 top, double bottomRadius, double topRadius, int sides)
{
    Prism p;
    p.a = bottom;
    p.b = top;
    p.radiusA1 = p.radiusA2 = bottomRadius;
    p.radiusB1 = p.radiusB2 = topRadius;
    p.sides = sides;
    return p;
}

}  // namespace

MeshBuilder MakeCowboy()
{
    MeshBuilder mesh("Cowboy");
    const int skin = mesh.AddMaterial(Textured("Skin", kCowboyTexture));
    const int clothes = mesh.AddMaterial(Textured("Clothes", kCowboyTexture));
    const int hat = mesh.AddMaterial(Textured("Hat", kCowboyTexture));

    // The figure faces −z, so its right hand side is at −x.
    for (double side : {1.0, -1.0}) {
        const std::string name = side > 0 ? "_left" : "_right";
        const double legX = 0.09 * side;
        AddBlock(mesh, "boot" + name, {{legX, -0.90, -0.03}, 0.065, 0.10, {legX, -0.70, 0.0}, 0.06, 0.07},
                 Cell(clothes, CowboyCell::Boots));
        AddPrism(mesh, "leg" + name, Vertical({legX, -0.74, 0.0}, {legX, -0.10, 0.0}, 0.062, 0.078, 6),
                 Cell(clothes, CowboyCell::Jeans));

        Prism sleeve;
        sleeve.a = {0.285 * side, -0.02, 0.0};
        sleeve.b = {0.225 * side, 0.36, 0.0};
        sleeve.radiusA1 = sleeve.radiusA2 = 0.05;
        sleeve.radiusB1 = sleeve.radiusB2 = 0.062;
        sleeve.sides = 6;
        AddPrism(mesh, "arm" + name, sleeve, Cell(clothes, CowboyCell::Shirt));
        AddBlock(mesh, "hand" + name, BoxBlock({0.25 * side - 0.04, -0.13, -0.035}, {0.25 * side + 0.04, -0.02, 0.035}),
                 Cell(skin, CowboyCell::Skin));
    }
    AddBlock(mesh, "hips", BoxBlock({-0.17, -0.18, -0.10}, {0.17, -0.05, 0.10}), Cell(clothes, CowboyCell::Jeans));
    AddBlock(mesh, "belt", BoxBlock({-0.175, -0.07, -0.107}, {0.175, -0.01, 0.107}), Cell(clothes, CowboyCell::Belt));
    AddBlock(mesh, "buckle", BoxBlock({-0.035, -0.065, -0.117}, {0.035, -0.015, -0.105}),
             Cell(clothes, CowboyCell::Buckle));
    AddBlock(mesh, "holster", BoxBlock({-0.215, -0.32, -0.03}, {-0.165, -0.06, 0.05}),
             Cell(clothes, CowboyCell::Holster));
    AddBlock(mesh, "torso", {{0.0, -0.01, 0.0}, 0.165, 0.10, {0.0, 0.38, 0.0}, 0.22, 0.115},
             Cell(clothes, CowboyCell::Shirt));
    AddBlock(mesh, "bandana", {{0.0, 0.36, -0.005}, 0.11, 0.085, {0.0, 0.42, 0.0}, 0.08, 0.07},
             Cell(clothes, CowboyCell::Bandana));
    AddPrism(mesh, "neck", Vertical({0.0, 0.38, 0.0}, {0.0, 0.47, 0.0}, 0.05, 0.05, 6), Cell(skin, CowboyCell::Skin));
    AddBlock(mesh, "head", BoxBlock({-0.085, 0.45, -0.095}, {0.085, 0.63, 0.095}), Cell(skin, CowboyCell::Hair),
             Cell(skin, CowboyCell::Face));
    AddBlock(mesh, "nose", BoxBlock({-0.016, 0.515, -0.12}, {0.016, 0.555, -0.09}), Cell(skin, CowboyCell::Skin));

    Prism brim;
    brim.a = {0.0, 0.61, 0.0};
    brim.b = {0.0, 0.632, 0.0};
    brim.radiusA1 = brim.radiusB1 = 0.22;
    brim.radiusA2 = brim.radiusB2 = 0.24;
    brim.sides = 12;
    brim.startDegrees = 15;
    AddPrism(mesh, "hat_brim", brim, Cell(hat, CowboyCell::HatFelt));

    Prism band = brim;
    band.a = {0.0, 0.632, 0.0};
    band.b = {0.0, 0.665, 0.0};
    band.radiusA1 = 0.125;
    band.radiusA2 = 0.135;
    band.radiusB1 = 0.12;
    band.radiusB2 = 0.13;
    band.capA = band.capB = false;
    AddPrism(mesh, "hat_band", band, Cell(hat, CowboyCell::HatBand));

    Prism crown = band;
    crown.a = {0.0, 0.665, 0.0};
    crown.b = {0.0, 0.75, 0.0};
    crown.radiusA1 = 0.12;
    crown.radiusA2 = 0.13;
    crown.radiusB1 = 0.095;
    crown.radiusB2 = 0.105;
    crown.capB = true;
    AddPrism(mesh, "hat_crown", crown, Cell(hat, CowboyCell::HatFelt));
    return mesh;
}

MeshBuilder MakeTiger()
{
    MeshBuilder mesh("Tiger");
    const Paint fur{mesh.AddMaterial(Textured("Fur", kTigerTexture)), {}};
    const Paint cream{mesh.AddMaterial(Coloured("Muzzle", 0.96, 0.92, 0.84)), {}};
    const Paint eyes{mesh.AddMaterial(Coloured("Eyes", 0.95, 0.85, 0.20)), {}};
    const Paint nose{mesh.AddMaterial(Coloured("Nose", 0.30, 0.12, 0.12)), {}};

    Prism body;
    body.a = {0.0, -0.20, 0.58};
    body.b = {0.0, -0.16, -0.52};
    body.radiusA1 = 0.25;
    body.radiusA2 = 0.21;
    body.radiusB1 = 0.29;
    body.radiusB2 = 0.23;
    body.sides = 12;
    AddPrism(mesh, "body", body, fur);

    AddBlock(mesh, "head", {{0.0, -0.14, -0.67}, 0.19, 0.19, {0.0, 0.20, -0.66}, 0.16, 0.17}, fur);
    AddBlock(mesh, "muzzle", BoxBlock({-0.11, -0.12, -0.96}, {0.11, 0.0, -0.84}), cream);
    AddBlock(mesh, "nose", BoxBlock({-0.04, -0.03, -0.975}, {0.04, 0.02, -0.955}), nose);
    for (double side : {1.0, -1.0}) {
        const std::string name = side > 0 ? "_left" : "_right";
        AddBlock(mesh, "eye" + name,
                 BoxBlock({side > 0 ? 0.06 : -0.12, 0.05, -0.855}, {side > 0 ? 0.12 : -0.06, 0.09, -0.835}), eyes);
        AddBlock(mesh, "ear" + name,
                 {{0.12 * side, 0.18, -0.66}, 0.055, 0.03, {0.13 * side, 0.30, -0.66}, 0.012, 0.008}, fur);
        for (double z : {-0.36, 0.38}) {
            const std::string leg = std::string(z < 0 ? "_front" : "_rear") + name;
            const double x = 0.19 * side;
            Prism limb = Vertical({x, -0.76, z}, {x, -0.22, z}, 0.07, 0.105, 6);
            limb.capB = false;
            AddPrism(mesh, "leg" + leg, limb, fur);
            AddBlock(mesh, "paw" + leg, BoxBlock({x - 0.08, -0.83, z - 0.11}, {x + 0.08, -0.75, z + 0.07}), cream);
        }
    }

    Prism tail;
    tail.a = {0.0, -0.10, 0.52};
    tail.b = {0.0, 0.02, 0.80};
    tail.radiusA1 = tail.radiusA2 = 0.045;
    tail.radiusB1 = tail.radiusB2 = 0.035;
    tail.sides = 6;
    tail.capA = false;
    AddPrism(mesh, "tail", tail, fur);
    Prism tip = tail;
    tip.a = tail.b;
    tip.b = {0.0, 0.22, 0.96};
    tip.radiusA1 = tip.radiusA2 = 0.035;
    tip.radiusB1 = tip.radiusB2 = 0.02;
    tip.capB = true;
    AddPrism(mesh, "tail_tip", tip, fur);
    return mesh;
}

MeshBuilder MakeShot()
{
    MeshBuilder mesh("Shot");
    const Paint core{mesh.AddMaterial(Coloured("Core", 1.0, 0.92, 0.15)), {}};
    const Paint glow{mesh.AddMaterial(Coloured("Glow", 1.0, 1.0, 0.75)), {}};
    // A bolt along z: twelve sides so that it reaches exactly ±0.1 in x and
    // ±0.05 in y, with pointed ends at ±0.2.
    Prism bolt;
    bolt.a = {0.0, 0.0, 0.12};
    bolt.b = {0.0, 0.0, -0.12};
    bolt.radiusA1 = bolt.radiusB1 = 0.1;
    bolt.radiusA2 = bolt.radiusB2 = 0.05;
    bolt.sides = 12;
    bolt.capA = bolt.capB = false;
    AddPrism(mesh, "bolt", bolt, core);
    for (double end : {-1.0, 1.0}) {
        Prism point = bolt;
        point.a = {0.0, 0.0, 0.12 * end};
        point.b = {0.0, 0.0, 0.2 * end};
        point.radiusB1 = point.radiusB2 = 0.0;
        AddPrism(mesh, end < 0 ? "point_front" : "point_back", point, glow);
    }
    return mesh;
}

MeshBuilder MakeEnemyShot()
{
    MeshBuilder mesh("EnemyShot");
    const Paint flame{mesh.AddMaterial(Coloured("Flame", 1.0, 0.50, 0.05)), {}};
    const Paint ember{mesh.AddMaterial(Coloured("Ember", 0.92, 0.12, 0.05)), {}};
    AddSphere(mesh, "ball", {}, 0.5, 12, 6, flame, ember);
    return mesh;
}

MeshBuilder MakeEnemyBigShot()
{
    MeshBuilder mesh("EnemyBigShot");
    const Paint violet{mesh.AddMaterial(Coloured("Core", 0.60, 0.15, 0.95)), {}};
    const Paint magenta{mesh.AddMaterial(Coloured("Glow", 0.95, 0.20, 0.70)), {}};
    const Paint spike{mesh.AddMaterial(Coloured("Spike", 1.0, 0.78, 0.96)), {}};
    AddSphere(mesh, "core", {}, 0.65, 8, 4, violet, magenta);
    const Vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& axis : axes) {
        Prism cone;
        cone.a = axis * 0.5;
        cone.b = axis * 1.0;
        cone.radiusA1 = cone.radiusA2 = 0.22;
        cone.sides = 6;
        cone.capA = false;
        AddPrism(mesh, "spike", cone, spike);
    }
    return mesh;
}
