// The same content in every encoding loads to the same mesh.
#include "x_file_writer.h"
#include "xfile_test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using xfile_writer::XEncoding;
using xfile_writer::XFileWriter;

namespace {

void WriteMaterial(XFileWriter& w, const std::string& name, double red, const std::string& texture, bool arrayCalls)
{
    w.Begin("Material", name);
    if (arrayCalls) {
        w.FloatRecords({red, 0.5, 0.25, 1.0}, 4);
        w.Floats({8.0});
        w.FloatRecords({0.5, 0.5, 0.5}, 3);
        w.FloatRecords({0.0, 0.0, 0.125}, 3);
    } else {
        w.Floats({red, 0.5, 0.25, 1.0});
        w.Floats({8.0});
        w.Floats({0.5, 0.5, 0.5});
        w.Floats({0.0, 0.0, 0.125});
    }
    if (!texture.empty()) {
        w.Begin("TextureFilename");
        w.String(texture);
        w.End();
    }
    w.End();
}

// arrayCalls: the same content through the writer's array calls, which give
// text one element per line and binary the same lists.
std::vector<uint8_t> Sample(XEncoding encoding, bool doubles, size_t chunkSize, bool arrayCalls = false)
{
    const std::array<double, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5, 2, -3, 1};
    const std::vector<double> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5, 2, 0};
    const std::vector<double> normals = {0, 0, 2, 0, 1, 0};
    const std::vector<double> texCoords = {0, 0, 1, 0, 1, 1, 0, 1, 0.5, 0.5};
    XFileWriter w(encoding, doubles);
    w.Template("Header", "3D82AB43-62DA-11cf-AB39-0020AF71E433");
    w.Begin("Header");
    w.Integers({1, 0, 1});
    w.End();
    WriteMaterial(w, "Named", 0.75, "named.bmp", arrayCalls);
    w.Begin("Frame", "Root");
    w.Begin("FrameTransformMatrix");
    if (arrayCalls)
        w.Matrix(matrix);
    else
        w.Floats(std::vector<double>(matrix.begin(), matrix.end()));
    w.End();
    w.Begin("Mesh", "Quad");
    w.Integers({5});
    if (arrayCalls) {
        w.FloatRecords(positions, 3);
        w.Integers({2});
        w.FaceArray({{0, 1, 2, 3}, {2, 4, 3}});
    } else {
        w.Floats(positions);
        w.Integers({2, 4, 0, 1, 2, 3, 3, 2, 4, 3});
    }
    w.Begin("MeshNormals");
    w.Integers({2});
    if (arrayCalls) {
        w.FloatRecords(normals, 3);
        w.Integers({2});
        w.FaceArray({{0, 0, 0, 0}, {1, 1, 1}});
    } else {
        w.Floats(normals);
        w.Integers({2, 4, 0, 0, 0, 0, 3, 1, 1, 1});
    }
    w.End();
    w.Begin("MeshTextureCoords");
    w.Integers({5});
    if (arrayCalls)
        w.FloatRecords(texCoords, 2);
    else
        w.Floats(texCoords);
    w.End();
    w.Begin("MeshVertexColors");
    w.Integers({1, 4});
    w.Floats({1, 0, 0, 1});
    w.End();
    w.Begin("MeshMaterialList");
    if (arrayCalls) {
        w.Integers({2});
        w.Integers({2});
        w.IntegerArray({1, 0});
    } else {
        w.Integers({2, 2, 1, 0});
    }
    WriteMaterial(w, "", 0.5, "", arrayCalls);
    w.Reference("Named");
    w.End();
    w.End();
    w.End();
    return w.Finish(chunkSize);
}

}  // namespace

TEST(XFileEncodings, EveryEncodingGivesTheSameMesh)
{
    const std::vector<uint8_t> reference = Sample(XEncoding::Text, false, 32768);
    const platform::xfile::XFileResult expected = platform::xfile::ReadXFile(reference.data(), reference.size());
    ASSERT_EQ(expected.hr, S_OK) << expected.message;
    ASSERT_EQ(expected.mesh.numFaces, 3u);
    ASSERT_EQ(expected.mesh.fvf, DWORD(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    EXPECT_EQ(expected.mesh.materials[1].texture, "named.bmp");
    EXPECT_FLOAT_EQ(xtest::Position(expected.mesh, 4)[1], 4.0f);

    struct Case {
        const char* name;
        XEncoding encoding;
        bool doubles;
        size_t chunk;
    };
    const Case cases[] = {
        {"txt 64", XEncoding::Text, true, 32768},
        {"bin 32", XEncoding::Binary, false, 32768},
        {"bin 64", XEncoding::Binary, true, 32768},
        {"tzip 32", XEncoding::CompressedText, false, 32768},
        {"tzip 64 small chunks", XEncoding::CompressedText, true, 61},
        {"bzip 32", XEncoding::CompressedBinary, false, 32768},
        {"bzip 64 small chunks", XEncoding::CompressedBinary, true, 50},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = Sample(c.encoding, c.doubles, c.chunk);
        const platform::xfile::XFileResult r = platform::xfile::ReadXFile(file.data(), file.size());
        ASSERT_EQ(r.hr, S_OK) << c.name << ": " << r.message;
        EXPECT_EQ(r.mesh.fvf, expected.mesh.fvf) << c.name;
        EXPECT_EQ(r.mesh.vertices, expected.mesh.vertices) << c.name;
        EXPECT_EQ(r.mesh.indices, expected.mesh.indices) << c.name;
        EXPECT_EQ(r.mesh.attributes, expected.mesh.attributes) << c.name;
        ASSERT_EQ(r.mesh.materials.size(), 2u) << c.name;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(
                std::memcmp(&r.mesh.materials[i].material, &expected.mesh.materials[i].material, sizeof(D3DMATERIAL9)),
                0)
                << c.name;
            EXPECT_EQ(r.mesh.materials[i].texture, expected.mesh.materials[i].texture) << c.name;
        }
    }
}

TEST(XFileEncodings, ArrayCallsWriteTheSameMeshAsMemberCalls)
{
    struct Case {
        const char* name;
        XEncoding encoding;
        bool doubles;
    };
    const Case cases[] = {
        {"txt 32", XEncoding::Text, false},
        {"txt 64", XEncoding::Text, true},
        {"bin 32", XEncoding::Binary, false},
        {"bin 64", XEncoding::Binary, true},
        {"tzip 32", XEncoding::CompressedText, false},
        {"bzip 64", XEncoding::CompressedBinary, true},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> members = Sample(c.encoding, c.doubles, 32768, false);
        const std::vector<uint8_t> arrays = Sample(c.encoding, c.doubles, 32768, true);
        EXPECT_NE(members, arrays) << c.name << ": the calls differ only in layout";
        const platform::xfile::XFileResult expected = platform::xfile::ReadXFile(members.data(), members.size());
        const platform::xfile::XFileResult r = platform::xfile::ReadXFile(arrays.data(), arrays.size());
        ASSERT_EQ(expected.hr, S_OK) << c.name << ": " << expected.message;
        ASSERT_EQ(r.hr, S_OK) << c.name << ": " << r.message;
        EXPECT_EQ(r.mesh.fvf, expected.mesh.fvf) << c.name;
        EXPECT_EQ(r.mesh.vertices, expected.mesh.vertices) << c.name;
        EXPECT_EQ(r.mesh.indices, expected.mesh.indices) << c.name;
        EXPECT_EQ(r.mesh.attributes, expected.mesh.attributes) << c.name;
        ASSERT_EQ(r.mesh.materials.size(), expected.mesh.materials.size()) << c.name;
        for (size_t i = 0; i < r.mesh.materials.size(); ++i) {
            EXPECT_EQ(
                std::memcmp(&r.mesh.materials[i].material, &expected.mesh.materials[i].material, sizeof(D3DMATERIAL9)),
                0)
                << c.name;
            EXPECT_EQ(r.mesh.materials[i].texture, expected.mesh.materials[i].texture) << c.name;
        }
    }
}

TEST(XFileEncodings, CorpusCubeInThreeEncodingsAgrees)
{
    const std::string dir = xtest::SharedDir() + "/xcorpus/assimp/";
    std::vector<platform::xfile::XFileResult> results;
    for (const char* name : {"test_cube_text.x", "test_cube_binary.x", "test_cube_compressed.x"}) {
        std::ifstream in(dir + name, std::ios::binary);
        if (!in)
            GTEST_SKIP() << "no corpus at " << dir;
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        results.push_back(platform::xfile::ReadXFile(bytes.data(), bytes.size()));
        ASSERT_EQ(results.back().hr, S_OK) << name << ": " << results.back().message;
    }
    for (size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].mesh.fvf, results[0].mesh.fvf);
        EXPECT_EQ(results[i].mesh.indices, results[0].mesh.indices);
        ASSERT_EQ(results[i].mesh.vertices.size(), results[0].mesh.vertices.size());
        // Text rounds to six decimals; binary holds the exact floats.
        for (size_t v = 0; v < results[0].mesh.numVertices; ++v)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(xtest::Position(results[i].mesh, v)[k], xtest::Position(results[0].mesh, v)[k], 1e-5);
        EXPECT_EQ(results[i].mesh.materials[0].texture, results[0].mesh.materials[0].texture);
    }
}
