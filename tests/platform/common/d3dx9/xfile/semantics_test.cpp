// What the loaded mesh holds: triangulation, vertex splitting, frame
// transforms, merging, materials, vertex format, attribute order.
#include "xfile_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

using platform::xfile::LoadedMesh;
using xtest::Normal;
using xtest::Position;
using xtest::ReadText;

namespace {

std::vector<uint32_t> Indices(const LoadedMesh& mesh)
{
    return mesh.indices;
}

void ExpectVec3(const std::array<float, 3>& v, float x, float y, float z)
{
    EXPECT_NEAR(v[0], x, 1e-5f);
    EXPECT_NEAR(v[1], y, 1e-5f);
    EXPECT_NEAR(v[2], z, 1e-5f);
}

const char* const kMaterialRed = "Material { 1;0;0;1;; 5; 0.25;0.5;0.75;; 0.1;0.2;0.3;; }\n";
const char* const kMaterialBlue = "Material { 0;0;1;0.5;; 0; 0;0;0;; 0;0;0;; }\n";

}  // namespace

TEST(XFileSemantics, PolygonsBecomeFans)
{
    auto r = ReadText(
        "Mesh { 5; 0;0;0;, 1;0;0;, 1;1;0;, 0;1;0;, 0;2;0;;\n"
        " 2; 4;0,1,3,2;, 5;0,1,2,3,4;; }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    EXPECT_EQ(r.mesh.numFaces, 5u);
    EXPECT_EQ(Indices(r.mesh), (std::vector<uint32_t>{0, 1, 3, 0, 3, 2, 0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

TEST(XFileSemantics, PositionWithSeveralNormalsIsSplitInOrderOfNeed)
{
    // Normals 0 and 2 are equal in value; normal 1 differs. Vertex 4 is unused.
    auto r = ReadText(
        "Mesh { 5; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;, 9;9;9;;\n"
        " 3; 3;0,1,2;, 3;2,1,3;, 3;1,2,3;;\n"
        " MeshNormals { 3; 0;0;2;, 1;0;0;, 0;0;1;;\n"
        "  3; 3;0,0,2;, 3;1,1,1;, 3;1,1,1;; } }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    const LoadedMesh& m = r.mesh;
    ASSERT_EQ(m.numVertices, 7u);
    EXPECT_EQ(Indices(m), (std::vector<uint32_t>{0, 1, 2, 5, 6, 3, 6, 5, 3}));
    ExpectVec3(Normal(m, 0), 0, 0, 1);
    ExpectVec3(Normal(m, 2), 0, 0, 1);
    ExpectVec3(Normal(m, 3), 1, 0, 0);
    ExpectVec3(Normal(m, 4), 0, 0, 0);
    ExpectVec3(Normal(m, 5), 1, 0, 0);
    ExpectVec3(Position(m, 5), 0, 1, 0);
    ExpectVec3(Normal(m, 6), 1, 0, 0);
    ExpectVec3(Position(m, 6), 1, 0, 0);
    EXPECT_EQ(m.pointReps, (std::vector<uint32_t>{0, 1, 2, 3, 4, 2, 1}));
}

TEST(XFileSemantics, NestedFrameTransformIsParentTimesLocal)
{
    // Parent translates by +1 on x, child scales by 2: D3DX moves first, then
    // scales, (1,0,0) -> (4,0,0). Local times parent would give (3,0,0).
    auto r = ReadText(
        "Frame Parent { FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 1,0,0,1;; }\n"
        " Frame Child { FrameTransformMatrix { 2,0,0,0, 0,2,0,0, 0,0,2,0, 0,0,0,1;; }\n"
        "  Frame Deeper { Mesh { 3; 1;0;0;, 1;1;0;, 1;0;1;; 1; 3;0,1,2;; } } } }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    ExpectVec3(Position(r.mesh, 0), 4, 0, 0);
    ExpectVec3(Position(r.mesh, 1), 4, 2, 0);
    ExpectVec3(Position(r.mesh, 2), 4, 0, 2);

    // Rotations at both levels: parent turns 90 degrees about z and moves
    // +10 on x, child turns 90 degrees about x and moves +5 on y.
    auto turned = ReadText(
        "Frame Parent { FrameTransformMatrix { 0,1,0,0, -1,0,0,0, 0,0,1,0, 10,0,0,1;; }\n"
        " Frame Child { FrameTransformMatrix { 1,0,0,0, 0,0,1,0, 0,-1,0,0, 0,5,0,1;; }\n"
        "  Mesh { 3; 1;1;1;, 1;3;1;, 4;1;2;; 1; 3;0,1,2;; } } }");
    ASSERT_EQ(turned.hr, S_OK) << turned.message;
    ExpectVec3(Position(turned.mesh, 0), 9, 4, 1);
    ExpectVec3(Position(turned.mesh, 1), 7, 4, 1);
    ExpectVec3(Position(turned.mesh, 2), 9, 3, 4);
}

TEST(XFileSemantics, FrameMatricesApplyToWhatFollowsThemAndAccumulate)
{
    const std::string mesh = " Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    auto r = ReadText("Frame F {\n" + mesh + " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,2,1;; }\n" + mesh +
                      " FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,3,1;; }\n" + mesh + "}");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    ASSERT_EQ(r.mesh.numVertices, 9u);
    EXPECT_FLOAT_EQ(Position(r.mesh, 0)[2], 0.0f);
    EXPECT_FLOAT_EQ(Position(r.mesh, 3)[2], 2.0f);
    EXPECT_FLOAT_EQ(Position(r.mesh, 6)[2], 5.0f);
}

TEST(XFileSemantics, NormalsFollowTheInverseTransposeAndStayUnitLength)
{
    // Non-uniform scale (2,1,1) and a translation: the 45-degree normal of a
    // surface stretched along x tilts toward y; translation does not move it.
    auto r = ReadText(
        "Frame F { FrameTransformMatrix { 2,0,0,0, 0,1,0,0, 0,0,1,0, 5,6,7,1;; }\n"
        " Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
        "  MeshNormals { 1; 3;3;0;; 1; 3;0,0,0;; } } }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    const float k = 1.0f / std::sqrt(1.25f);
    ExpectVec3(Normal(r.mesh, 0), 0.5f * k, k, 0);
    ExpectVec3(Position(r.mesh, 1), 7, 6, 7);
}

TEST(XFileSemantics, MeshesMergeWithVertexAndMaterialOffsets)
{
    auto r = ReadText(std::string("Mesh A { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                                  " MeshMaterialList { 1; 1; 0;; ") +
                      kMaterialRed +
                      "} }\n"
                      "Frame F { Mesh B { 4; 0;0;1;, 1;0;1;, 0;1;1;, 1;1;1;; 2; 3;0,1,2;, 3;1,3,2;;\n"
                      " MeshMaterialList { 2; 2; 1, 0;; " +
                      kMaterialRed + kMaterialBlue + "} } }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    ASSERT_EQ(r.mesh.materials.size(), 3u);
    EXPECT_EQ(r.mesh.numVertices, 7u);
    // Sorted by attribute: mesh A's face (0), mesh B's face 1 (1), mesh B's face 0 (2).
    EXPECT_EQ(r.mesh.attributes, (std::vector<DWORD>{0, 1, 2}));
    EXPECT_EQ(Indices(r.mesh), (std::vector<uint32_t>{0, 1, 2, 4, 6, 5, 3, 4, 5}));
    EXPECT_FLOAT_EQ(r.mesh.materials[2].material.Diffuse.b, 1.0f);
}

TEST(XFileSemantics, MaterialValuesAsD3DXReportsThem)
{
    auto r = ReadText(std::string("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
                                  " MeshMaterialList { 1; 1; 0;; ") +
                      kMaterialRed + "} }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    const D3DMATERIAL9& m = r.mesh.materials[0].material;
    const float expected[] = {1, 0, 0, 1, 0, 0, 0, 1, 0.25f, 0.5f, 0.75f, 1, 0.1f, 0.2f, 0.3f, 1, 5};
    const float actual[] = {m.Diffuse.r,  m.Diffuse.g,  m.Diffuse.b,  m.Diffuse.a,  m.Ambient.r,  m.Ambient.g,
                            m.Ambient.b,  m.Ambient.a,  m.Specular.r, m.Specular.g, m.Specular.b, m.Specular.a,
                            m.Emissive.r, m.Emissive.g, m.Emissive.b, m.Emissive.a, m.Power};
    for (size_t i = 0; i < std::size(expected); ++i) EXPECT_FLOAT_EQ(actual[i], expected[i]) << "value " << i;
    EXPECT_FALSE(r.mesh.materials[0].hasTexture);
}

TEST(XFileSemantics, ShortMaterialIndexListRepeatsItsLastIndexAndLongOneIsCut)
{
    const std::string mesh = "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 3; 3;0,1,2;, 3;1,3,2;, 3;0,2,3;;\n";
    struct Case {
        const char* indices;
        std::vector<DWORD> sortedAttributes;
        std::vector<uint32_t> firstCorners;
    };
    const Case cases[] = {
        {"2; 1, 0;", {0, 0, 1}, {1, 0, 0}},       // face 2 repeats index 0
        {"1; 1;", {1, 1, 1}, {0, 1, 0}},          // every face gets 1
        {"5; 1,0,1,0,0;", {0, 1, 1}, {1, 0, 0}},  // the extra two are ignored
    };
    for (const Case& c : cases) {
        auto r = ReadText(mesh + " MeshMaterialList { 2; " + c.indices + "; " + kMaterialRed + kMaterialBlue + "} }");
        ASSERT_EQ(r.hr, S_OK) << c.indices << ": " << r.message;
        EXPECT_EQ(r.mesh.attributes, c.sortedAttributes) << c.indices;
        std::vector<uint32_t> first;
        for (size_t f = 0; f < 3; ++f) first.push_back(r.mesh.indices[f * 3]);
        EXPECT_EQ(first, c.firstCorners) << c.indices;
    }
}

TEST(XFileSemantics, ReferencedMaterialsAndBothTextureSpellings)
{
    auto r = ReadText(
        "Material Shiny { 0;1;0;1;; 9; 1;1;1;; 0;0;0;; TextureFileName { \"tex\\\\shiny 1.bmp\"; } }\n"
        "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
        " MeshMaterialList { 3; 1; 0;; { Shiny }\n"
        "  Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"plain.bmp\"; } }\n"
        "  Material Empty { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"\"; } } } }\n"
        "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; { Empty } } }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    ASSERT_EQ(r.mesh.materials.size(), 4u);
    EXPECT_FLOAT_EQ(r.mesh.materials[0].material.Diffuse.g, 1.0f);
    EXPECT_FLOAT_EQ(r.mesh.materials[0].material.Power, 9.0f);
    EXPECT_EQ(r.mesh.materials[0].texture, "tex\\\\shiny 1.bmp");
    EXPECT_EQ(r.mesh.materials[1].texture, "plain.bmp");
    EXPECT_TRUE(r.mesh.materials[2].hasTexture);
    EXPECT_EQ(r.mesh.materials[2].texture, "");
    // The second mesh refers to the first mesh's named inline material.
    EXPECT_TRUE(r.mesh.materials[3].hasTexture);
    EXPECT_EQ(r.mesh.materials[3].texture, "");
}

TEST(XFileSemantics, MaterialsReferencedByGuid)
{
    auto r = ReadText(
        "Material Gold <AB12CD34-0000-1111-2222-333344445555> { 1;0.8;0;1;; 4; 0;0;0;; 0;0;0;;\n"
        " TextureFilename <00000000-0000-0000-0000-000000000001> { \"gold.bmp\"; } }\n"
        "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n"
        " MeshMaterialList { 2; 1; 1;; { <ab12cd34-0000-1111-2222-333344445555> } { Gold } } }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    ASSERT_EQ(r.mesh.materials.size(), 2u);
    EXPECT_FLOAT_EQ(r.mesh.materials[0].material.Diffuse.g, 0.8f);
    EXPECT_EQ(r.mesh.materials[0].texture, "gold.bmp");
    EXPECT_FLOAT_EQ(r.mesh.materials[1].material.Power, 4.0f);
}

TEST(XFileSemantics, DefaultMaterialWhenNoListAnywhere)
{
    const std::string mesh = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    auto r = ReadText(mesh + mesh);
    ASSERT_EQ(r.hr, S_OK) << r.message;
    ASSERT_EQ(r.mesh.materials.size(), 1u);
    const D3DMATERIAL9& m = r.mesh.materials[0].material;
    EXPECT_FLOAT_EQ(m.Diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(m.Diffuse.a, 0.0f);
    EXPECT_FLOAT_EQ(m.Specular.g, 0.5f);
    EXPECT_FLOAT_EQ(m.Specular.a, 0.0f);
    EXPECT_FLOAT_EQ(m.Ambient.a, 0.0f);
    EXPECT_FLOAT_EQ(m.Emissive.a, 0.0f);
    EXPECT_FLOAT_EQ(m.Power, 0.0f);
    EXPECT_FALSE(r.mesh.materials[0].hasTexture);
    EXPECT_EQ(r.mesh.attributes, (std::vector<DWORD>{0, 0}));

    // Beside meshes with a list, a mesh without one adds no material: its
    // faces take the index the next mesh's first material gets, which lies
    // past the last material when no list follows.
    const std::string red = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; MeshMaterialList { 1; 1; 0;; " +
                            std::string(kMaterialRed) + "} }";
    struct Case {
        const char* name;
        std::string body;
        std::vector<DWORD> attributes;  // sorted, as the mesh holds them
    };
    const Case cases[] = {
        {"plain first", mesh + red, {0, 0}},
        {"plain between", red + mesh + red, {0, 1, 1}},
        {"plain last", red + mesh, {0, 1}},
        {"plain around", mesh + red + mesh, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        auto mixed = ReadText(c.body);
        ASSERT_EQ(mixed.hr, S_OK) << c.name << ": " << mixed.message;
        EXPECT_EQ(mixed.mesh.attributes, c.attributes) << c.name;
        for (const platform::xfile::LoadedMaterial& m : mixed.mesh.materials)
            EXPECT_FLOAT_EQ(m.material.Diffuse.r, 1.0f) << c.name << ": no default material";
    }
}

TEST(XFileSemantics, VertexFormatIsTheUnionOfWhatMeshesHave)
{
    const std::string base = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";
    const std::string normals = " MeshNormals { 1; 0;0;1;; 1; 3;0,0,0;; }\n";
    const std::string colors = " MeshVertexColors { 2; 0; 1;0.5;0;1;;, 2; 2;-1;0.25;0;; }\n";
    const std::string uvs = " MeshTextureCoords { 3; 0;0;, 1;0;, 0.5;1;; }\n";
    struct Case {
        std::string body;
        DWORD fvf;
        DWORD stride;
    };
    const Case cases[] = {
        {base + "}", D3DFVF_XYZ, 12},
        {base + normals + "}", D3DFVF_XYZ | D3DFVF_NORMAL, 24},
        {base + uvs + "}", D3DFVF_XYZ | D3DFVF_TEX1, 20},
        {base + colors + uvs + normals + "}", D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, 36},
        {base + normals + "}" + base + uvs + "}", D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32},
    };
    for (const Case& c : cases) {
        auto r = ReadText(c.body);
        ASSERT_EQ(r.hr, S_OK) << r.message;
        EXPECT_EQ(r.mesh.fvf, c.fvf) << c.body;
        EXPECT_EQ(r.mesh.stride, c.stride) << c.body;
        EXPECT_EQ(r.mesh.vertices.size(), size_t(r.mesh.numVertices) * c.stride);
    }

    // Full layout: position, normal, colour, uv. Colours clamp to 0..1 and
    // round; vertex 1 is not listed.
    auto r = ReadText(base + colors + uvs + normals + "}");
    ASSERT_EQ(r.hr, S_OK);
    DWORD color[3];
    float uv[2];
    for (int v = 0; v < 3; ++v) std::memcpy(&color[v], r.mesh.vertices.data() + v * 36 + 24, 4);
    std::memcpy(uv, r.mesh.vertices.data() + 2 * 36 + 28, 8);
    EXPECT_EQ(color[0], 0xFFFF8000u);
    EXPECT_EQ(color[1], 0x00FFFFFFu);
    EXPECT_EQ(color[2], 0x00FF0040u);
    EXPECT_FLOAT_EQ(uv[0], 0.5f);
    EXPECT_FLOAT_EQ(uv[1], 1.0f);
}

TEST(XFileSemantics, TrianglesSortByAttributeIntoTheTable)
{
    auto r = ReadText(std::string("Mesh { 6; 0;0;0;, 1;0;0;, 0;1;0;, 5;0;0;, 6;0;0;, 5;1;0;;\n"
                                  " 4; 3;3,4,5;, 3;0,1,2;, 3;3,5,4;, 3;2,1,0;;\n"
                                  " MeshMaterialList { 3; 4; 2, 0, 2, 0;; ") +
                      kMaterialRed + kMaterialBlue + kMaterialRed + "} }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    EXPECT_EQ(Indices(r.mesh), (std::vector<uint32_t>{0, 1, 2, 2, 1, 0, 3, 4, 5, 3, 5, 4}));
    ASSERT_EQ(r.mesh.ranges.size(), 2u);  // material 1 has no faces
    const D3DXATTRIBUTERANGE& a = r.mesh.ranges[0];
    const D3DXATTRIBUTERANGE& b = r.mesh.ranges[1];
    EXPECT_EQ((std::vector<DWORD>{a.AttribId, a.FaceStart, a.FaceCount, a.VertexStart, a.VertexCount}),
              (std::vector<DWORD>{0, 0, 2, 0, 3}));
    EXPECT_EQ((std::vector<DWORD>{b.AttribId, b.FaceStart, b.FaceCount, b.VertexStart, b.VertexCount}),
              (std::vector<DWORD>{2, 2, 2, 3, 3}));
}

TEST(XFileSemantics, AdjacencyPairsFacesAcrossSplitVertices)
{
    // Two triangles sharing the edge 1-2 with different normals: the shared
    // positions are split but the faces stay neighbours.
    auto r = ReadText(
        "Mesh { 4; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;; 2; 3;0,1,2;, 3;2,1,3;;\n"
        " MeshNormals { 2; 0;0;1;, 0;1;0;; 2; 3;0,0,0;, 3;1,1,1;; } }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    ASSERT_EQ(r.mesh.numVertices, 6u);
    EXPECT_EQ(platform::xfile::ComputeAdjacency(r.mesh),
              (std::vector<DWORD>{0xFFFFFFFFu, 1, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 0xFFFFFFFFu}));
}

TEST(XFileSemantics, MeshWithoutFacesKeepsItsVertices)
{
    auto r = ReadText("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 0;; }");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    EXPECT_EQ(r.mesh.numVertices, 3u);
    EXPECT_EQ(r.mesh.numFaces, 0u);
    EXPECT_TRUE(r.mesh.ranges.empty());
    EXPECT_TRUE(platform::xfile::ComputeAdjacency(r.mesh).empty());
}

TEST(XFileSemantics, LenientSyntaxOfRealExporters)
{
    // Comments of both kinds, templates, Header and unknown objects without
    // declarations, stray separators, exponent floats, references in frames,
    // a stray ';' line and one '}' too many at the end.
    auto r = ReadText(
        "// exported\n"
        "template Vector { <3D82AB5E-62DA-11cf-AB39-0020AF71E433> FLOAT x; FLOAT y; FLOAT z; }\n"
        "Header { 1; 0; 1; }\n"
        "Mesh Shared { 3; 0;0;0;, 1e0;0;0;, 0;10E-1;0;; 1; 3;0,1,2;;  # trailing comment\n"
        " VertexDuplicationIndices { 3; 3; 0, 1, 2; }\n"
        " MeshNormals { 1; 0;0;1;; 1; 3;0,0,0;;\n"
        " ;\n"
        " }\n"
        " XSkinMeshHeader { 1; 2; 3; }\n"
        " SkinWeights { \"bone\"; 1; 0; 1.0; 1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1;; }\n"
        "}\n"
        "Frame frm-Root { { Shared } AnimTicksPerSecond { 30; } }\n"
        "AnimationSet { Animation { { frm-Root } AnimationKey { 0; 1; 0; 4; 1;0;0;0;;; } } }\n"
        "}\n");
    ASSERT_EQ(r.hr, S_OK) << r.message;
    EXPECT_EQ(r.mesh.numFaces, 1u);
    ExpectVec3(Position(r.mesh, 2), 0, 1, 0);
}
