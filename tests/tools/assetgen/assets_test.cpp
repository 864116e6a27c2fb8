// The committed default assets: that they are exactly what the generator
// writes, and that the meshes and bitmaps fit the way the game uses them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "asset_set.h"
#include "image.h"
#include "mesh_builder.h"
#include "models.h"
#include "program_command.h"
#include "x_file_writer.h"
#include "x_text_mesh.h"

namespace fs = std::filesystem;

namespace {

const fs::path kDataDir = VALDRUNE_DATA_DIR;

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> FileNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

Vec3 At(const std::vector<float>& xyz, int index)
{
    return {xyz[3 * index], xyz[3 * index + 1], xyz[3 * index + 2]};
}

TEST(Assets, CommittedDataIsExactlyTheGeneratorOutput)
{
    const fs::path out = fs::temp_directory_path() / ("valdrune_assetgen_" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    const std::string command = testsupport::ProgramCommand(ASSETGEN_EXE) + " \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    EXPECT_EQ(FileNames(out), FileNames(kDataDir))
        << "regenerate with: build/linux/tools/programs/assetgen/assetgen data";
    for (const std::string& name : FileNames(out)) {
        EXPECT_TRUE(ReadFile(out / name) == ReadFile(kDataDir / name))
            << name << " differs; regenerate with: build/linux/tools/programs/assetgen/assetgen data";
    }
    fs::remove_all(out);
}

TEST(Assets, GeneratorFailsOnAMissingFolder)
{
    const std::string command = testsupport::ProgramCommand(ASSETGEN_EXE) + " /nonexistent/valdrune/data 2>/dev/null";
    EXPECT_NE(std::system(command.c_str()), 0);
}

struct MeshCase {
    const char* file;
    Vec3 min;  // expected bounds, each within tolerance
    Vec3 max;
    double tolerance;
};

// Cowboy: feet at −0.9, hat top at 0.75, inside its 1 × 1.65 × 1.5 box.
// Tiger: ×6 it roughly fills the 4 × 8 × 12 box, feet near −5/6.
// Projectiles: exactly their collision boxes.
const MeshCase kMeshCases[] = {
    {"Cowboy.x", {-0.32, -0.90, -0.24}, {0.32, 0.75, 0.24}, 0.02},
    {"tiger.x", {-0.29, -0.83, -0.97}, {0.29, 0.30, 0.98}, 0.03},
    {"shot.x", {-0.1, -0.05, -0.2}, {0.1, 0.05, 0.2}, 1e-6},
    {"EnemyShot.x", {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, 1e-6},
    {"EnemyBigShot.x", {-1.0, -1.0, -1.0}, {1.0, 1.0, 1.0}, 1e-6},
};

class MeshFile : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshFile, IsConsistentFrontFacingAndSized)
{
    const MeshCase& c = GetParam();
    const std::vector<uint8_t> bytes = ReadFile(kDataDir / c.file);
    XTextMesh mesh;
    std::string error;
    ASSERT_TRUE(ParseXTextMesh(std::string(bytes.begin(), bytes.end()), mesh, error)) << error;
    EXPECT_EQ(mesh.header, "xof 0303txt 0032");

    const int vertexCount = static_cast<int>(mesh.positions.size() / 3);
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size() / 2, static_cast<size_t>(vertexCount));
    ASSERT_EQ(mesh.normalFaces, mesh.faces);
    ASSERT_EQ(mesh.faceMaterials.size(), mesh.faces.size());
    ASSERT_GE(mesh.materials.size(), 2u) << "figures have several materials";

    Vec3 lo{1e9, 1e9, 1e9};
    Vec3 hi{-1e9, -1e9, -1e9};
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
        const std::vector<int>& face = mesh.faces[f];
        ASSERT_GE(face.size(), 3u);
        ASSERT_LT(mesh.faceMaterials[f], static_cast<int>(mesh.materials.size()));
        for (int index : face) {
            ASSERT_LT(index, vertexCount);
            const Vec3 p = At(mesh.positions, index);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            EXPECT_NEAR(Length(At(mesh.normals, index)), 1.0, 1e-5);
            EXPECT_TRUE(mesh.uvs[2 * index] >= 0 && mesh.uvs[2 * index] <= 1 && mesh.uvs[2 * index + 1] >= 0 &&
                        mesh.uvs[2 * index + 1] <= 1);
        }
        // Every fan triangle is clockwise seen from the side its normals
        // point to, so counter-clockwise culling keeps it.
        for (size_t k = 1; k + 1 < face.size(); ++k) {
            const Vec3 p0 = At(mesh.positions, face[0]);
            const Vec3 winding = Cross(At(mesh.positions, face[k]) - p0, At(mesh.positions, face[k + 1]) - p0);
            EXPECT_GT(Dot(winding, At(mesh.normals, face[0])), 0.0) << c.file << " face " << f;
        }
    }
    EXPECT_NEAR(lo.x, c.min.x, c.tolerance);
    EXPECT_NEAR(lo.y, c.min.y, c.tolerance);
    EXPECT_NEAR(lo.z, c.min.z, c.tolerance);
    EXPECT_NEAR(hi.x, c.max.x, c.tolerance);
    EXPECT_NEAR(hi.y, c.max.y, c.tolerance);
    EXPECT_NEAR(hi.z, c.max.z, c.tolerance);

    for (const XTextMaterial& m : mesh.materials) {
        EXPECT_EQ(m.diffuse[3], 1.0f) << "lit alpha comes from the diffuse alpha";
        if (!m.texture.empty()) {
            ASSERT_EQ(m.texture.rfind("./data/", 0), 0u) << m.texture;
            EXPECT_TRUE(fs::is_regular_file(kDataDir / m.texture.substr(7))) << m.texture;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, MeshFile, ::testing::ValuesIn(kMeshCases), [](const auto& info) {
    return std::string(info.param.file).substr(0, std::string(info.param.file).size() - 2);
});

TEST(Assets, PlayerIsTexturedEverywhereSinceItIsDrawnUnlit)
{
    const MeshBuilder cowboy = MakeCowboy();
    for (const XMaterial& m : cowboy.Materials()) {
        EXPECT_FALSE(m.texture.empty()) << m.name << " would show plain white";
    }
}

// Every part is convex, so each of its faces must face away from the part's
// centre; a part built inside out would vanish under culling.
TEST(Assets, EveryFaceOfEveryPartFacesOutward)
{
    const std::vector<MeshBuilder> meshes = {MakeCowboy(), MakeTiger(), MakeShot(), MakeEnemyShot(),
                                             MakeEnemyBigShot()};
    for (const MeshBuilder& mesh : meshes) {
        for (const MeshPart& part : mesh.Parts()) {
            Vec3 centre;
            int count = 0;
            for (int f = part.firstFace; f < part.firstFace + part.faceCount; ++f) {
                for (int index : mesh.Faces()[f].corners) {
                    centre = centre + mesh.Vertices()[index].position;
                    ++count;
                }
            }
            centre = centre * (1.0 / count);
            for (int f = part.firstFace; f < part.firstFace + part.faceCount; ++f) {
                const MeshFace& face = mesh.Faces()[f];
                Vec3 faceCentre;
                for (int index : face.corners) {
                    faceCentre = faceCentre + mesh.Vertices()[index].position * (1.0 / face.corners.size());
                }
                EXPECT_GT(Dot(faceCentre - centre, mesh.Vertices()[face.corners[0]].normal), 0.0)
                    << mesh.Name() << " " << part.name << " face " << f;
            }
        }
    }
}

TEST(Assets, FiguresFaceMinusZ)
{
    const MeshBuilder cowboy = MakeCowboy();
    EXPECT_LT(cowboy.PartBounds("nose").Center().z, cowboy.PartBounds("head").min.z);
    EXPECT_LT(cowboy.PartBounds("buckle").Center().z, cowboy.PartBounds("belt").min.z);
    // Its right side (holster) is at −x when it faces −z.
    EXPECT_LT(cowboy.PartBounds("holster").Center().x, 0.0);

    const MeshBuilder tiger = MakeTiger();
    EXPECT_LT(tiger.PartBounds("nose").Center().z, tiger.PartBounds("head").Center().z);
    EXPECT_LT(tiger.PartBounds("head").Center().z, tiger.PartBounds("body").Center().z);
    EXPECT_LT(tiger.PartBounds("body").Center().z, tiger.PartBounds("tail").Center().z);
    EXPECT_GT(tiger.PartBounds("ear_left").min.y, tiger.PartBounds("head").Center().y);
}

TEST(Assets, TigerHoversAtTheEnemyHeight)
{
    // The enemy's origin is 5.03 above the ground and the model is drawn six
    // times enlarged: its feet must end up just above the ground.
    const Bounds b = MakeTiger().MeshBounds();
    const double feetAboveGround = 5.03 + 6.0 * b.min.y;
    EXPECT_GE(feetAboveGround, 0.0);
    EXPECT_LE(feetAboveGround, 0.2);
    EXPECT_LE(6.0 * (b.max.y - b.min.y), 8.0);
    EXPECT_LE(6.0 * (b.max.x - b.min.x), 4.0 + 0.1);
    EXPECT_LE(6.0 * (b.max.z - b.min.z), 12.0);
    EXPECT_GE(6.0 * (b.max.z - b.min.z), 10.0);
}

struct BmpCase {
    const char* file;
    uint32_t width;
    uint32_t height;
};

const BmpCase kBmpCases[] = {
    {"hp.bmp", 256, 32},
    {"tex1.bmp", 128, 128},
    {"cowboy_skin.bmp", 64, 64},
    {"tiger_fur.bmp", 64, 64},
};

class BmpFile : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpFile, IsAnUncompressed24BitPowerOfTwoBitmap)
{
    const BmpCase& c = GetParam();
    const std::vector<uint8_t> b = ReadFile(kDataDir / c.file);
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 10), 54u);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), c.width);
    EXPECT_EQ(U32(b, 22), c.height);
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 30), 0u);
    EXPECT_EQ(b.size(), 54u + c.width * 3 * c.height);
    EXPECT_EQ(c.width & (c.width - 1), 0u);
    EXPECT_EQ(c.height & (c.height - 1), 0u);
}

INSTANTIATE_TEST_SUITE_P(Assets, BmpFile, ::testing::ValuesIn(kBmpCases), [](const auto& info) {
    std::string name = info.param.file;
    name.erase(
        std::remove_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }),
        name.end());
    return name;
});

// Reads pixel (x, y), y counted from the top, of a bottom-up 24-bit BMP whose
// width is a multiple of four.
Rgb PixelOf(const std::vector<uint8_t>& b, int x, int y)
{
    const int width = static_cast<int>(U32(b, 18));
    const int height = static_cast<int>(U32(b, 22));
    const size_t at = 54 + (static_cast<size_t>(height - 1 - y) * width + x) * 3;
    return {b[at + 2], b[at + 1], b[at]};
}

TEST(Assets, HpBarHasTheCurrentStripAboveTheBackgroundStrip)
{
    const std::vector<uint8_t> b = ReadFile(kDataDir / "hp.bmp");
    ASSERT_EQ(b.size(), 54u + 256 * 32 * 3);
    for (int x : {0, 70, 139, 159}) {
        for (int y = 0; y < 15; ++y) {
            const Rgb p = PixelOf(b, x, y);
            EXPECT_GT(p.green, p.red + 40) << x << "," << y;
        }
        for (int y = 15; y < 30; ++y) {
            const Rgb p = PixelOf(b, x, y);
            EXPECT_GT(p.red, p.green + 40) << x << "," << y;
            EXPECT_LT(p.red, 160) << "the background is dark";
        }
    }
}

// Averages of 4 × 4 blocks on either side of each vertical boundary x = 4k:
// the seam (x = 0, where the texture meets its neighbour) must differ no more
// than a typical boundary inside the picture. Unrelated columns of this
// texture differ about twice as much. Rows likewise.
TEST(Assets, GroundTextureTilesWithoutASeam)
{
    const std::vector<uint8_t> b = ReadFile(kDataDir / "tex1.bmp");
    ASSERT_EQ(b.size(), 54u + 128 * 128 * 3);
    auto block = [&b](int bx, int by, bool transpose) {
        double sum = 0;
        for (int dy = 0; dy < 4; ++dy) {
            for (int dx = 0; dx < 4; ++dx) {
                const int x = ((bx * 4 + dx) % 128 + 128) % 128;
                const int y = ((by * 4 + dy) % 128 + 128) % 128;
                const Rgb p = transpose ? PixelOf(b, y, x) : PixelOf(b, x, y);
                sum += p.red + p.green + p.blue;
            }
        }
        return sum / 16.0;
    };
    for (bool transpose : {false, true}) {
        std::vector<double> inside;
        double seam = 0;
        for (int boundary = 0; boundary < 32; ++boundary) {
            double score = 0;
            for (int by = 0; by < 32; ++by) {
                score += std::fabs(block(boundary - 1, by, transpose) - block(boundary, by, transpose));
            }
            if (boundary == 0) {
                seam = score;
            } else {
                inside.push_back(score);
            }
        }
        std::nth_element(inside.begin(), inside.begin() + inside.size() / 2, inside.end());
        EXPECT_LE(seam, 1.25 * inside[inside.size() / 2]) << (transpose ? "rows" : "columns");
    }
}

TEST(Assets, BmpWriterPadsRowsAndStoresThemBottomUp)
{
    Image image(3, 2, {1, 2, 3});
    image.Set(0, 0, {10, 20, 30});
    const std::vector<uint8_t> b = EncodeBmp24(image);
    ASSERT_EQ(b.size(), 54u + 2 * 12);  // 9 bytes of pixels padded to 12 per row
    EXPECT_EQ(U32(b, 34), 24u);
    const std::vector<uint8_t> bottomRow = {3, 2, 1, 3, 2, 1, 3, 2, 1, 0, 0, 0};
    const std::vector<uint8_t> topRow = {30, 20, 10, 3, 2, 1, 3, 2, 1, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 66), bottomRow);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 66, b.end()), topRow);
}

TEST(Assets, NumbersAreWrittenWithSixDecimalsAndNoNegativeZero)
{
    EXPECT_EQ(xfile_writer::TextNumber(-0.0000001, false), "0.000000");
    EXPECT_EQ(xfile_writer::TextNumber(-0.0, false), "0.000000");
    EXPECT_EQ(xfile_writer::TextNumber(-0.25, false), "-0.250000");
    EXPECT_EQ(xfile_writer::TextNumber(0.1234567, false), "0.123457");
}

}  // namespace
