#include "terrain/terrain.h"

#include "app/startup_failure.h"
#include "camera/camera.h"
#include "recording_device/recording_device.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

namespace {

using testsupport::RecordingDevice;

// What the generator writes for a seed, element by element, with nothing
// stored past element 1056.
std::vector<float> ExpectedHeights(unsigned seed)
{
    std::vector<float> grid(kHeightGridElements, 0.0f);
    std::srand(seed);
    for (int i = 0; i < 3072; ++i) {
        // a must be drawn before b. Both lie in 1 to 32, so the index runs from 32 * 1 + 1 = 33 to
        // 32 * 32 + 32 = 1056. Column 32 shares its element with column 0 of the next row: a = 32,
        // b = 1 is element 64. A later draw overwrites an earlier one.
        const int a = std::rand() % 32 + 1;
        const int b = std::rand() % 32 + 1;
        grid[32 * b + a] = std::abs(a - b) <= 4 ? static_cast<float>(i) * 0.0007f : 1.0f;
    }
    return grid;
}

class TerrainTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(cwd.ok()); }

    // Creates the terrain with a fixed seed; the fixtures hold tex1.bmp.
    void Create(unsigned seed = 1234)
    {
        // Terrain::Create draws from rand, so the seed must be set right before it.
        std::srand(seed);
        ASSERT_TRUE(terrain.Create(&device, Vector3(0.0f, -1.0f, 0.0f)));
    }

    const TerrainVertex* Vertices()
    {
        void* memory = nullptr;
        EXPECT_EQ(terrain.vertexBuffer->Lock(0, 0, &memory, 0), S_OK);
        terrain.vertexBuffer->Unlock();
        return static_cast<const TerrainVertex*>(memory);
    }

    gametest::WorkingDirectory cwd{gametest::FixtureDirectory()};
    RecordingDevice device;
    Terrain terrain;
};

TEST_F(TerrainTest, CreatesOneManagedWriteOnlyBufferAndTheTexture)
{
    Create();
    const auto created = device.CallsNamed("CreateVertexBuffer");
    ASSERT_EQ(created.size(), 1u);
    // 1474560 is ten times the 6144 * 24 = 147456 bytes that the vertices fill. 322 is D3DFVF_XYZ
    // | D3DFVF_DIFFUSE | D3DFVF_TEX1, or 2 + 64 + 256.
    EXPECT_EQ(created[0].args, (std::vector<double>{1474560, D3DUSAGE_WRITEONLY, 322, D3DPOOL_MANAGED}));
    EXPECT_NE(terrain.texture, nullptr);
    EXPECT_NE(terrain.nodes, nullptr);
}

TEST_F(TerrainTest, QuadtreeLayoutIsDepthFirst)
{
    Create();
    const TerrainNode* nodes = terrain.nodes;
    const TerrainNode& root = nodes[0];
    EXPECT_EQ(root.centerX, 32.0f);
    EXPECT_EQ(root.centerZ, 32.0f);
    // The radius is 1.5 times the node's width in cells: 32 gives 48, 16 gives 24 and a leaf 1.5.
    // The centre is in world units, half of 32 cells * 2.
    EXPECT_EQ(root.radius, 48.0f);
    EXPECT_EQ(root.firstVertex, 0);
    EXPECT_EQ(root.primitiveCount, 2048);

    const float centres[4][2] = {{16, 16}, {48, 16}, {16, 48}, {48, 48}};
    for (int i = 0; i < 4; ++i) {
        const TerrainNode* child = root.children[i];
        // Each 16 x 16 subtree holds 1 + 4 + 16 + 64 + 256 nodes.
        EXPECT_EQ(child, &nodes[1 + 341 * i]);
        EXPECT_EQ(child->centerX, centres[i][0]);
        EXPECT_EQ(child->centerZ, centres[i][1]);
        EXPECT_EQ(child->radius, 24.0f);
        EXPECT_EQ(child->primitiveCount, 512);
        EXPECT_EQ(child->firstVertex, 1536 * i);
    }

    // The last node is the last leaf: cell (31, 31), vertices 6138 to 6143.
    const TerrainNode& last = nodes[Terrain::kNodeCount - 1];
    EXPECT_EQ(last.radius, 1.5f);
    EXPECT_EQ(last.primitiveCount, 2);
    EXPECT_EQ(last.firstVertex, Terrain::kVertexCount - 6);
    EXPECT_EQ(last.centerX, 63.0f);
    EXPECT_EQ(last.centerZ, 63.0f);
    for (const TerrainNode* child : last.children) EXPECT_EQ(child, nullptr);
}

TEST_F(TerrainTest, LeavesFollowZOrderWithTwoTrianglesPerCell)
{
    Create();
    const TerrainVertex* v = Vertices();
    // Leaves 0, 1, 2 are the cells (0, 0), (1, 0), (0, 1).
    const int cells[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    // Both triangles share the diagonal from (0, 0) to (2, 2); the first three corners lie on its
    // +x side and the last three on its +z side.
    const float corner[6][2] = {{0, 0}, {2, 2}, {2, 0}, {2, 2}, {0, 0}, {0, 2}};
    for (int leaf = 0; leaf < 3; ++leaf) {
        for (int i = 0; i < 6; ++i) {
            const TerrainVertex& vertex = v[6 * leaf + i];
            const float x = 2.0f * cells[leaf][0] + corner[i][0];
            const float z = 2.0f * cells[leaf][1] + corner[i][1];
            EXPECT_EQ(vertex.x, x);
            EXPECT_EQ(vertex.z, z);
            EXPECT_EQ(vertex.y, HeightGrid[32 * static_cast<int>(z / 2) + static_cast<int>(x / 2)]);
            EXPECT_EQ(vertex.tu, corner[i][0] / 2.0f);
            EXPECT_EQ(vertex.tv, corner[i][1] / 2.0f);
        }
    }
}

TEST_F(TerrainTest, HeightGridHoldsTheGeneratedValuesIncludingRow32)
{
    Create(77);
    const std::vector<float> expected = ExpectedHeights(77);
    for (int i = 0; i < kHeightGridElements; ++i) ASSERT_EQ(HeightGrid[i], expected[i]) << "element " << i;
    // The smallest index generated is 33, so row 0 stays zero, and so does element 32, which is
    // both its end and the start of row 1.
    for (int x = 0; x <= 32; ++x) EXPECT_EQ(HeightGrid[x], 0.0f);
    EXPECT_EQ(HeightGrid[32], 0.0f) << "the point (0, 1)";

    // The vertices of row 31 read row 32 (elements 1024 to 1056).
    const TerrainVertex* v = Vertices();
    const TerrainNode& lastLeaf = terrain.nodes[Terrain::kNodeCount - 1];
    // Vertex 1 of a leaf is its (2, 2) corner, here point (32, 32), or 32 * 32 + 32 = 1056; vertex
    // 5 is the (0, 2) corner, point (31, 32).
    EXPECT_EQ(v[lastLeaf.firstVertex + 1].y, expected[1056]);
    EXPECT_EQ(v[lastLeaf.firstVertex + 5].y, expected[1055]);
}

TEST_F(TerrainTest, EveryHeightIsZeroOneOrAnIterationStep)
{
    Create(5);
    for (int i = 0; i < kHeightGridElements; ++i) {
        const float h = HeightGrid[i];
        if (h == 0.0f || h == 1.0f)
            continue;
        // Adding 0.5 rounds to the nearest step, as the quotient may fall just under it. The
        // product then repeats the generator's own float arithmetic, so an exact compare is right.
        const int step = static_cast<int>(h / 0.0007f + 0.5f);
        EXPECT_EQ(h, static_cast<float>(step) * 0.0007f) << "element " << i;
    }
}

TEST_F(TerrainTest, SameSeedSameTerrain)
{
    Create(99);
    const std::vector<float> first(HeightGrid, HeightGrid + kHeightGridElements);
    Terrain second;
    std::srand(99);
    ASSERT_TRUE(second.Create(&device, Vector3(0.0f, -1.0f, 0.0f)));
    EXPECT_EQ(std::vector<float>(HeightGrid, HeightGrid + kHeightGridElements), first);
}

struct ShadeCase {
    const char* what;
    float h00, h10, h01, h11;  // H(x0, z0), H(x0 + 1, z0), H(x0, z0 + 1), H(x0 + 1, z0 + 1)
    unsigned first, second;
};

TEST_F(TerrainTest, BuildNodeShadesEachTriangleFromItsNormal)
{
    Create();
    // A rise of 1 over a 2-unit cell gives a normal with y = 2 / sqrt(5) = 0.894, and 254 * 0.894
    // is about 227.
    const ShadeCase cases[] = {
        {"flat", 0.5f, 0.5f, 0.5f, 0.5f, 254, 254},
        {"rise of 1 along +x", 0.0f, 1.0f, 0.0f, 1.0f, 227, 227},
        {"rise of 1 along +z", 0.0f, 0.0f, 1.0f, 1.0f, 227, 227},
    };
    for (const ShadeCase& c : cases) {
        // Cell (3, 4).
        HeightGrid[32 * 4 + 3] = c.h00;
        HeightGrid[32 * 4 + 4] = c.h10;
        HeightGrid[32 * 5 + 3] = c.h01;
        HeightGrid[32 * 5 + 4] = c.h11;
        TerrainVertex cell[6];
        int vertexCount = 0;
        int nodeCount = 0;
        const TerrainNode* leaf = terrain.BuildNode(vertexCount, nodeCount, cell, 3, 4, 1, 1);
        EXPECT_EQ(vertexCount, 6);
        EXPECT_EQ(nodeCount, 1);
        EXPECT_EQ(leaf->centerX, 7.0f);
        EXPECT_EQ(leaf->centerZ, 9.0f);
        for (int i = 0; i < 6; ++i) {
            const unsigned shade = i < 3 ? c.first : c.second;
            EXPECT_EQ(cell[i].diffuse, D3DCOLOR_ARGB(255, shade, shade, shade)) << c.what << " vertex " << i;
        }
    }
}

TEST(TerrainFaceNormalTest, RiseAlongXTiltsTheNormal)
{
    // The edges from the first point are (2, 1, 2) and (2, 1, 0); their cross product, in that
    // order, is (-2, 4, 0), of length 4.472, which gives (-0.4472, 0.8944, 0).
    const Vector3 n =
        Terrain::FaceNormal(Vector3(0.0f, 0.0f, 0.0f), Vector3(2.0f, 1.0f, 2.0f), Vector3(2.0f, 1.0f, 0.0f));
    EXPECT_NEAR(n.x, -0.4472f, 1e-4f);
    EXPECT_NEAR(n.y, 0.8944f, 1e-4f);
    EXPECT_NEAR(n.z, 0.0f, 1e-6f);
}

TEST(TerrainCreateFailureTest, NoVertexBufferMeansNoNodesButHeightsAnyway)
{
    RecordingDevice device;
    {
        Terrain terrain;
        device.Fail("CreateVertexBuffer", E_OUTOFMEMORY);
        // -1 is no height the generator makes, so values left from an earlier test can't pass for
        // new ones.
        for (float& h : HeightGrid) h = -1.0f;
        std::srand(3);
        EXPECT_FALSE(terrain.Create(&device, Vector3(0.0f, -1.0f, 0.0f)));
        EXPECT_EQ(terrain.vertexBuffer, nullptr);
        EXPECT_EQ(terrain.nodes, nullptr);
        EXPECT_EQ(terrain.texture, nullptr);
        EXPECT_EQ(std::vector<float>(HeightGrid, HeightGrid + kHeightGridElements), ExpectedHeights(3));
    }
    EXPECT_EQ(device.LiveResources(), 0);
}

TEST(TerrainCreateFailureTest, MissingTextureLeavesTheRestBuilt)
{
    RecordingDevice device;
    {
        gametest::WorkingDirectory cwd(gametest::EmptyDirectory());
        ASSERT_TRUE(cwd.ok());
        Terrain terrain;
        EXPECT_FALSE(terrain.Create(&device, Vector3(0.0f, -1.0f, 0.0f)));
        EXPECT_NE(terrain.vertexBuffer, nullptr);
        EXPECT_NE(terrain.nodes, nullptr);
        EXPECT_EQ(terrain.texture, nullptr);
    }
    EXPECT_EQ(device.LiveResources(), 0);
}

// Start-up failures are kept once per process, so each runs in a child.
TEST(TerrainCreateFailureDeathTest, ReportsOneLine)
{
    const auto createIn = [](const std::string& directory, bool failBuffer) {
        RecordingDevice device;
        if (failBuffer)
            device.Fail("CreateVertexBuffer", E_OUTOFMEMORY);
        gametest::WorkingDirectory cwd(directory);
        Terrain terrain;
        const bool created = terrain.Create(&device, Vector3(0.0f, -1.0f, 0.0f));
        std::fprintf(stderr, "[%s]\n", GetStartupFailure().c_str());
        // Exit code 0 means that Create failed as wanted; 2 makes EXPECT_EXIT fail. The brackets
        // printed round the message let the match show that nothing else is in it.
        std::exit(created ? 2 : 0);
    };
    EXPECT_EXIT(createIn(gametest::FixtureDirectory(), true), ::testing::ExitedWithCode(0),
                "\\[creating the terrain vertex buffer failed \\(error 0x8007000E\\)\\]");
    EXPECT_EXIT(createIn(gametest::EmptyDirectory(), false), ::testing::ExitedWithCode(0),
                "\\[\\./data/tex1\\.bmp: No such file or directory\\]");
}

class TerrainDrawTest : public TerrainTest {
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        Create();
        camera.Init();
        camera.SetProjection(1.0471976f, 800.0f / 600.0f, 0.1f, 1000.0f);
        // Drops the calls recorded while the terrain was built, so that draw tests can count from
        // index 0.
        device.ClearCalls();
    }

    std::vector<testsupport::Call> Draws() { return device.CallsNamed("DrawPrimitive"); }

    Camera camera;
};

TEST_F(TerrainDrawTest, RootInsideIsOneCall)
{
    // The field's centre 150 units ahead of the eye.
    camera.view = Matrix4::Translation(-32.0f, 0.0f, 118.0f);
    // The view moves the centre (32, 0, 32) to (0, 0, 150), and the whole sphere of radius 48 is
    // in view, so the root is drawn in one run without its children.
    EXPECT_TRUE(terrain.Draw(&device, camera));
    const std::vector<std::string> names = device.Names();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "SetFVF");
    EXPECT_EQ(device.Calls()[0].args[0], 322);
    EXPECT_EQ(names[1], "SetTexture");
    EXPECT_EQ(device.Calls()[1].object, terrain.texture);
    EXPECT_EQ(names[2], "SetStreamSource");
    EXPECT_EQ(device.Calls()[2].object, terrain.vertexBuffer);
    EXPECT_EQ(device.Calls()[2].args, (std::vector<double>{0, 0, 24}));
    EXPECT_EQ(names[3], "DrawPrimitive");
    EXPECT_EQ(device.Calls()[3].args, (std::vector<double>{D3DPT_TRIANGLELIST, 0, 2048}));
}

TEST_F(TerrainDrawTest, RootOutsideDrawsNothing)
{
    camera.view = Matrix4::Translation(0.0f, 0.0f, -500.0f);
    terrain.Draw(&device, camera);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(TerrainDrawTest, BoundaryNodesSplitOnlyDownToEightByEightCells)
{
    // The game's own camera over the middle of the field.
    camera.SetProjection(1.0471976f, 800.0f / 600.0f, 0.1f, 100.0f);
    camera.Follow(32.0f, 0.0f, 32.0f);
    terrain.Draw(&device, camera);
    const auto draws = Draws();
    ASSERT_FALSE(draws.empty());
    std::set<int> sizes;
    std::set<int> starts;
    int total = 0;
    for (const auto& call : draws) {
        const int start = static_cast<int>(call.args[1]);
        const int count = static_cast<int>(call.args[2]);
        sizes.insert(count);
        // A node's run starts at a multiple of its own vertex count.
        EXPECT_EQ(start % (count * 3), 0) << "start " << start << " count " << count;
        EXPECT_TRUE(starts.insert(start).second);
        total += count;
    }
    EXPECT_TRUE(sizes.count(128)) << "an 8 x 8 node across the boundary is drawn whole";
    // A set is ordered, so its first entry is the smallest run: 8 * 8 cells * 2 triangles = 128.
    EXPECT_EQ(*sizes.begin(), 128);
    EXPECT_LE(total, 2048);
}

TEST_F(TerrainDrawTest, SixteenCellNodeInsideIsDrawnWhole)
{
    // Root across the left plane, its first child (centre 16, 16) inside.
    camera.view = Matrix4::Translation(-16.0f, 0.0f, 64.0f);
    // In view space the root's centre is (16, 0, 96) and the child's (0, 0, 80). TestSphere gives
    // 1 for a sphere across a plane and 2 for one inside, so Draw must go down one level.
    EXPECT_EQ(camera.TestSphere(Vector3(32, 0, 32), 48), 1);
    EXPECT_EQ(camera.TestSphere(Vector3(16, 0, 16), 24), 2);
    terrain.Draw(&device, camera);
    bool whole = false;
    for (const auto& call : Draws()) whole = whole || (call.args[1] == 0 && call.args[2] == 512);
    EXPECT_TRUE(whole);
}

struct HeightCase {
    const char* what;
    float x, z, expected;
};

TEST(TerrainHeightAtTest, AnsweredCellsAndOutside)
{
    Terrain terrain;
    // No Create is needed, as HeightAt works from the global grid. The fill of 7 makes a read of a
    // wrong element show up.
    for (float& h : HeightGrid) h = 7.0f;
    // Cell (5, 6) rises by 1 along +x; cell (8, 8) is all 1.0; cell (10, 31)
    // reads row 32.
    HeightGrid[32 * 6 + 5] = 0.0f;
    HeightGrid[32 * 7 + 5] = 0.0f;
    HeightGrid[32 * 6 + 6] = 1.0f;
    HeightGrid[32 * 7 + 6] = 1.0f;
    for (int i : {32 * 8 + 8, 32 * 8 + 9, 32 * 9 + 8, 32 * 9 + 9}) HeightGrid[i] = 1.0f;
    HeightGrid[32 * 31 + 10] = 2.0f;
    HeightGrid[32 * 31 + 11] = 2.0f;
    HeightGrid[32 * 32 + 10] = 4.0f;
    HeightGrid[32 * 32 + 11] = 4.0f;

    // Cell (5, 6) covers x 10 to 12 and z 12 to 14, so x = 10.5 is a quarter across and gives
    // 0.25. In the last case z = 63 lies halfway between row 31 at 2 and row 32 at 4, giving 3.
    // Cells 0 in either direction answer 0, not the 7 stored there.
    const HeightCase cases[] = {
        {"cell 0 in x", 1.9f, 20.0f, 0.0f},
        {"cell 0 in z", 20.0f, 1.0f, 0.0f},
        {"x of 64", 64.0f, 20.0f, 0.0f},
        {"z beyond 64", 20.0f, 70.0f, 0.0f},
        {"negative", -3.0f, 20.0f, 0.0f},
        {"rise: +z side of the diagonal", 10.5f, 13.5f, 0.25f},
        {"rise: +x side of the diagonal", 11.5f, 12.5f, 0.75f},
        {"rise: on the diagonal", 11.0f, 13.0f, 0.5f},
        {"rise: grid point", 10.0f, 12.0f, 0.0f},
        {"flat cell", 17.3f, 16.9f, 1.0f},
        {"row 31 reads row 32", 21.0f, 63.0f, 3.0f},
    };
    for (const HeightCase& c : cases) EXPECT_NEAR(terrain.HeightAt(c.x, c.z), c.expected, 1e-5f) << c.what;
}

}  // namespace
