// Real .x files from many exporters (the shared corpus): every valid one
// loads, with the triangle counts, formats, materials and texture names that
// D3DX gives. Skipped when the corpus is not there.
#include "recording_device/recording_device.h"
#include "xfile_test_util.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string CorpusDir()
{
    return xtest::SharedDir() + "/xcorpus";
}

// Damaged on purpose (a regression input of another loader): its compressed
// data ends early and does not decode.
const char* const kDamaged[] = {"assimp/OV_GetNextToken.x"};

// Where the independent loader's triangle count is not what D3DX gives: its
// default post-processing leaves out some degenerate or unused triangles,
// while D3DX keeps every polygon of the file, split into fans.
const std::map<std::string, DWORD> kTriangleExceptions = {
    {"blitz3d/lightmap_level.x", 356},
    {"blitz3d/totem.x", 184},
    {"xna-samples/Window.x", 4},  // the independent loader refuses its stray ';' line
    // The independent loader crashes on its out-of-range skin weights, which
    // a mesh load does not read: a cube of 12 triangles.
    {"assimp/malformed_skinweights_oob.x", 12},
};

struct Reference {
    bool ok = false;
    DWORD faces = 0;
};

std::map<std::string, Reference> ReadReference()
{
    std::map<std::string, Reference> rows;
    std::ifstream in(CorpusDir() + "/assimp-reference.tsv");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        if (cells.size() < 7)
            continue;
        Reference r;
        r.ok = cells[3] == "yes";
        r.faces = r.ok ? DWORD(std::stoul(cells[6])) : 0;
        rows[cells[0]] = r;
    }
    return rows;
}

std::vector<std::string> CorpusFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(CorpusDir())) {
        std::string ext = entry.path().extension().string();
        if (ext == ".x" || ext == ".X")
            files.push_back(fs::relative(entry.path(), CorpusDir()).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Loaded {
    HRESULT hr = E_FAIL;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    DWORD count = 0;
    ~Loaded()
    {
        if (mesh)
            mesh->Release();
        if (materials)
            materials->Release();
    }
    const D3DXMATERIAL& Material(DWORD i) const { return static_cast<D3DXMATERIAL*>(materials->GetBufferPointer())[i]; }
};

void LoadCorpusFile(IDirect3DDevice9* device, const std::string& relative, Loaded& out)
{
    const std::string path = CorpusDir() + "/" + relative;
    out.hr = D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, &out.materials, nullptr, &out.count,
                                &out.mesh);
}

}  // namespace

TEST(XFileCorpus, EveryValidFileLoadsWithTheTriangleCountOfItsPolygons)
{
    if (!fs::exists(CorpusDir()))
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    const auto reference = ReadReference();
    ASSERT_FALSE(reference.empty());
    testsupport::RecordingDevice device;
    size_t loaded = 0;
    for (const std::string& file : CorpusFiles()) {
        Loaded l;
        LoadCorpusFile(&device, file, l);
        const bool damaged = std::find(std::begin(kDamaged), std::end(kDamaged), file) != std::end(kDamaged);
        if (damaged) {
            EXPECT_EQ(l.hr, D3DXERR_INVALIDDATA) << file;
            EXPECT_FALSE(platform::xfile::LastLoadMessage().empty()) << file;
            continue;
        }
        ASSERT_EQ(l.hr, S_OK) << file << ": " << platform::xfile::LastLoadMessage();
        ++loaded;
        auto exception = kTriangleExceptions.find(file);
        auto row = reference.find(file);
        ASSERT_TRUE(exception != kTriangleExceptions.end() || (row != reference.end() && row->second.ok)) << file;
        const DWORD expected = exception != kTriangleExceptions.end() ? exception->second : row->second.faces;
        EXPECT_EQ(l.mesh->GetNumFaces(), expected) << file;

        // The attribute table covers every face once, one subset per material at most.
        DWORD size = 0;
        l.mesh->GetAttributeTable(nullptr, &size);
        std::vector<D3DXATTRIBUTERANGE> table(size);
        l.mesh->GetAttributeTable(table.data(), &size);
        DWORD next = 0;
        for (const D3DXATTRIBUTERANGE& r : table) {
            EXPECT_EQ(r.FaceStart, next) << file;
            EXPECT_LT(r.AttribId, l.count) << file;
            next += r.FaceCount;
        }
        EXPECT_EQ(next, l.mesh->GetNumFaces()) << file;
    }
    EXPECT_EQ(loaded + std::size(kDamaged), reference.size());
}

TEST(XFileCorpus, FormatsMaterialsAndTextureNamesAsStored)
{
    if (!fs::exists(CorpusDir()))
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    struct Material {
        float diffuse[4];
        float specular[3];
        float power;
        float emissive[3];
        const char* texture;  // nullptr: none
    };
    struct Case {
        const char* file;
        DWORD fvf;
        std::vector<DWORD> subsetFaces;
        std::vector<Material> materials;  // checked when not empty
    };
    const Case cases[] = {
        // Top-level materials through references; "TextureFileName"; exponent floats.
        {"blitz3d/ladders.X",
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
         {2, 4},
         {{{1, 1, 1, 1}, {1, 1, 1}, 38.4f, {0.2f, 0.2f, 0.2f}, "stone_yellow1.BMP"},
          {{0.941f, 0.89f, 0.851f, 1}, {0, 0, 0}, 0, {0, 0, 0}, nullptr}}},
        // Reference to a top-level material that holds an EffectInstance; stray ';' line.
        {"xna-samples/Window.x",
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
         {4},
         {{{1, 1, 1, 1}, {1, 1, 1}, 0, {0, 0, 0}, nullptr}}},
        // Binary, texture names holding two backslash bytes.
        {"blitz3d/Canyon.x",
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1,
         {},
         {{{1, 1, 1, 1}, {0, 0, 0}, 51.2f, {0, 0, 0}, "Textures\\\\Rock.bmp"},
          {{1, 1, 1, 1}, {0, 0, 0}, 51.2f, {0, 0, 0}, "Textures\\\\Rock.bmp"},
          {{1, 1, 1, 1}, {0, 0, 0}, 51.2f, {0, 0, 0}, "Textures\\\\Moss.bmp"},
          {{1, 1, 1, 1}, {0, 0, 0}, 51.2f, {0, 0, 0}, "Textures\\\\Rock.bmp"}}},
        // Vertex colours; absolute paths kept as written.
        {"assimp/kwxport_test_cubewithvcolors.x",
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1,
         {},
         {{{0.588f, 0.588f, 0.588f, 1},
           {0.38f, 0.38f, 0.38f},
           31,
           {0, 0, 0},
           "C:\\\\code\\\\sourceforge\\\\kwxport\\\\trunkMerged\\\\test\\\\data\\\\bottom.tga"},
          {{0.5882f, 0.5882f, 0.5882f, 1},
           {0.78f, 0.78f, 0.78f},
           53,
           {0, 0, 0},
           "C:\\\\code\\\\sourceforge\\\\kwxport\\\\trunkMerged\\\\test\\\\data\\\\top.tga"},
          {{0.588f, 0.588f, 0.588f, 1},
           {0.7f, 0.7f, 0.7f},
           57,
           {0, 0, 0},
           "C:\\\\code\\\\sourceforge\\\\kwxport\\\\trunkMerged\\\\test\\\\data\\\\updown.tga"}}},
        // No normals; a material with no texture in each of five meshes.
        {"blitz3d/car.x", D3DFVF_XYZ | D3DFVF_NORMAL, {}, {}},
        {"xna-samples/grid.x", D3DFVF_XYZ | D3DFVF_TEX1, {2}, {{{1, 1, 1, 1}, {0, 0, 0}, 0, {0, 0, 0}, "checker.bmp"}}},
        // No material list: the default material.
        {"assimp/malformed_fvf_texcoord_oob.x",
         D3DFVF_XYZ,
         {1},
         {{{0.5f, 0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}, 0, {0, 0, 0}, nullptr}}},
        {"blitz3d/teapot.x", D3DFVF_XYZ | D3DFVF_NORMAL, {2256}, {}},
    };
    testsupport::RecordingDevice device;
    for (const Case& c : cases) {
        Loaded l;
        LoadCorpusFile(&device, c.file, l);
        ASSERT_EQ(l.hr, S_OK) << c.file << ": " << platform::xfile::LastLoadMessage();
        EXPECT_EQ(l.mesh->GetFVF(), c.fvf) << c.file;
        if (!c.subsetFaces.empty()) {
            ASSERT_EQ(l.count, c.subsetFaces.size()) << c.file;
            for (DWORD i = 0; i < l.count; ++i) {
                device.ClearCalls();
                l.mesh->DrawSubset(i);
                const auto draws = device.CallsNamed("DrawIndexedPrimitiveUP");
                ASSERT_EQ(draws.size(), 1u) << c.file;
                EXPECT_EQ(draws[0].args[3], double(c.subsetFaces[i])) << c.file << " subset " << i;
            }
        }
        if (c.materials.empty())
            continue;
        ASSERT_EQ(l.count, c.materials.size()) << c.file;
        for (DWORD i = 0; i < l.count; ++i) {
            const D3DMATERIAL9& m = l.Material(i).MatD3D;
            const Material& e = c.materials[i];
            const float got[] = {m.Diffuse.r,  m.Diffuse.g, m.Diffuse.b,  m.Diffuse.a,  m.Specular.r, m.Specular.g,
                                 m.Specular.b, m.Power,     m.Emissive.r, m.Emissive.g, m.Emissive.b};
            const float want[] = {e.diffuse[0],  e.diffuse[1],  e.diffuse[2],  e.diffuse[3],
                                  e.specular[0], e.specular[1], e.specular[2], e.power,
                                  e.emissive[0], e.emissive[1], e.emissive[2]};
            for (size_t k = 0; k < std::size(got); ++k)
                EXPECT_NEAR(got[k], want[k], 1e-4f) << c.file << " material " << i << " value " << k;
            if (e.texture)
                EXPECT_STREQ(l.Material(i).pTextureFilename, e.texture) << c.file << " material " << i;
            else
                EXPECT_EQ(l.Material(i).pTextureFilename, nullptr) << c.file << " material " << i;
        }
    }
}

TEST(XFileCorpus, BoundsOfShapesWithKnownExtent)
{
    if (!fs::exists(CorpusDir()))
        GTEST_SKIP() << "no corpus at " << CorpusDir();
    struct Case {
        const char* file;
        float low[3];
        float high[3];
    };
    const Case cases[] = {
        {"assimp/test_cube_binary.x", {-1, -1, -1}, {1, 1, 1}},
        {"assimp/test_cube_compressed.x", {-1, -1, -1}, {1, 1, 1}},
        {"irrlicht/earth.x", {-1, -1, -1}, {1, 1, 1}},
        {"xna-samples/Ground.x", {-65536, 0, -65536}, {65536, 0, 65536}},
    };
    testsupport::RecordingDevice device;
    for (const Case& c : cases) {
        Loaded l;
        LoadCorpusFile(&device, c.file, l);
        ASSERT_EQ(l.hr, S_OK) << c.file;
        void* data = nullptr;
        ASSERT_EQ(l.mesh->LockVertexBuffer(D3DLOCK_READONLY, &data), S_OK);
        float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
        for (DWORD v = 0; v < l.mesh->GetNumVertices(); ++v) {
            float p[3];
            std::memcpy(p, static_cast<char*>(data) + v * l.mesh->GetNumBytesPerVertex(), sizeof p);
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
        }
        l.mesh->UnlockVertexBuffer();
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(low[k], c.low[k], 1e-3f) << c.file;
            EXPECT_NEAR(high[k], c.high[k], 1e-3f) << c.file;
        }
    }
}
