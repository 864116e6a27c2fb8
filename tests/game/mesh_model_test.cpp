#include "actors/mesh_model.h"
#include "actors/hp_bar.h"

#include "app/startup_failure.h"
#include "fakes.h"
#include "recording_device/recording_device.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using testsupport::RecordingDevice;

TEST(MeshModelTest, NeverLoadedDrawsNothing)
{
    RecordingDevice device;
    MeshModel model;
    model.Draw(&device);
    EXPECT_TRUE(device.Calls().empty());
}

TEST(MeshModelTest, DrawsEachSubsetWithItsMaterialAndTextureNullIncluded)
{
    RecordingDevice device;
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device.CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), S_OK);
    // Drops the CreateTexture call from the log, so that the indexes used below start at the first
    // call made by Draw.
    device.ClearCalls();
    gametest::FakeMesh mesh;
    // Declared outside the inner block so that it can still be read once the model has been
    // destroyed.
    bool meshReleased = false;
    mesh.released = &meshReleased;
    {
        MeshModel model;
        model.mesh = &mesh;
        model.materialCount = 2;
        model.materials = new D3DMATERIAL9[2]();
        model.materials[0].Diffuse = {1, 0, 0, 1};
        model.materials[1].Diffuse = {0, 1, 0, 1};
        // Subset 0 has no texture and subset 1 has one. The null must still reach SetTexture, or
        // subset 0 would be drawn with whatever texture was bound before it.
        model.textures = new IDirect3DTexture9* [2] { nullptr, texture };
        model.Draw(&device);

        EXPECT_EQ(device.Names(), (std::vector<std::string>{"SetMaterial", "SetTexture", "SetMaterial", "SetTexture"}));
        const auto& calls = device.Calls();
        EXPECT_EQ(calls[0].material.Diffuse.r, 1.0f);
        EXPECT_EQ(calls[1].object, nullptr);
        EXPECT_EQ(calls[2].material.Diffuse.g, 1.0f);
        EXPECT_EQ(calls[3].object, texture);
        EXPECT_EQ(mesh.subsets, (std::vector<DWORD>{0, 1}));
    }
    // The model gave back its texture and its mesh.
    device.SetTexture(0, nullptr);
    EXPECT_TRUE(meshReleased);
    // The zero depends on the unbinding above: Draw left the texture bound to stage 0, and the
    // device's binding holds a reference of its own.
    EXPECT_EQ(device.LiveResources(), 0);
}

class MeshLoadTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no load runs from the wrong
    // directory.
    void SetUp() override { ASSERT_TRUE(cwd.ok()); }
    gametest::WorkingDirectory cwd{gametest::FixtureDirectory()};
    RecordingDevice device;
};

TEST_F(MeshLoadTest, LoadsMaterialsWithAmbientFromDiffuseAndTheirTextures)
{
    {
        MeshModel model;
        ASSERT_TRUE(model.Load(&device, "./data/Cowboy.x"));
        ASSERT_EQ(model.materialCount, 1u);
        ASSERT_NE(model.mesh, nullptr);
        const D3DMATERIAL9& m = model.materials[0];
        EXPECT_FLOAT_EQ(m.Diffuse.r, 0.8f);
        EXPECT_FLOAT_EQ(m.Diffuse.g, 0.6f);
        EXPECT_FLOAT_EQ(m.Diffuse.b, 0.4f);
        // Ambient is compared exactly because it has to be a copy of the diffuse value, while the
        // diffuse values themselves are parsed from text and get a tolerance.
        EXPECT_EQ(m.Ambient.r, m.Diffuse.r);
        EXPECT_EQ(m.Ambient.g, m.Diffuse.g);
        EXPECT_EQ(m.Ambient.b, m.Diffuse.b);
        EXPECT_EQ(m.Ambient.a, m.Diffuse.a);
        EXPECT_NE(model.textures[0], nullptr);
    }
    EXPECT_EQ(device.LiveResources(), 0);
}

TEST_F(MeshLoadTest, MissingTextureLeavesANullEntryAndLoads)
{
    MeshModel model;
    ASSERT_TRUE(model.Load(&device, "./data/tiger.x"));
    ASSERT_EQ(model.materialCount, 1u);
    // The entry stays in the array as null, which keeps textures and materials index-aligned for
    // Draw.
    EXPECT_EQ(model.textures[0], nullptr);
}

TEST_F(MeshLoadTest, MissingMeshFailsWithNothingAllocated)
{
    MeshModel model;
    EXPECT_FALSE(model.Load(&device, "./data/nothing.x"));
    EXPECT_EQ(model.mesh, nullptr);
    EXPECT_EQ(model.materials, nullptr);
    EXPECT_EQ(model.textures, nullptr);
    EXPECT_EQ(model.materialCount, 0u);
    // A model whose load failed must remain drawable as a no-op, just like one that was never
    // loaded.
    model.Draw(&device);
    EXPECT_EQ(device.Count("SetMaterial"), 0u);
}

TEST(MeshLoadDeathTest, FailureIsReportedAsOneLineNamingTheFile)
{
    // Runs in the death test's child process, where stderr is captured. Exit code 2 marks an
    // unexpected successful load, so the parent can tell it from the expected failure, which exits
    // with 0.
    const auto load = [] {
        RecordingDevice device;
        gametest::WorkingDirectory cwd(gametest::EmptyDirectory());
        MeshModel model;
        const bool loaded = model.Load(&device, "./data/tiger.x");
        std::fprintf(stderr, "[%s]\n", GetStartupFailure().c_str());
        std::exit(loaded ? 2 : 0);
    };
    // The brackets printed around the message make the match cover its whole text: an extra
    // prefix, suffix or newline inside them would fail.
    EXPECT_EXIT(load(), ::testing::ExitedWithCode(0), "\\[\\./data/tiger\\.x: No such file or directory\\]");
}

TEST(HpBarTest, DrawsBackgroundThenCurrentStrip)
{
    // Health is not clamped to the maximum: 200 of 140 gives a strip 200 wide. Zero still issues a
    // draw with an empty rectangle, while -3 leaves the background alone.
    const struct {
        int maxHp, hp;
        bool current;
    } cases[] = {{140, 140, true}, {140, 60, true}, {140, 0, true}, {140, 200, true}, {140, -3, false}};
    for (const auto& c : cases) {
        gametest::FakeSprite sprite;
        HpBar bar;
        bar.sprite = &sprite;
        // Any recognisable non-null address will do, since it is only compared with what the
        // sprite recorded. It does not point at a texture and must not be used as one.
        bar.texture = reinterpret_cast<IDirect3DTexture9*>(&sprite);
        bar.Draw(c.maxHp, c.hp, 12.0f, 34.0f);
        EXPECT_EQ(sprite.beginFlags, static_cast<DWORD>(D3DXSPRITE_ALPHABLEND));
        ASSERT_EQ(sprite.draws.size(), c.current ? 2u : 1u) << c.hp;
        EXPECT_EQ(sprite.log.front(), "Begin");
        EXPECT_EQ(sprite.log.back(), "End");
        const gametest::SpriteDraw& background = sprite.draws[0];
        EXPECT_EQ(background.texture, bar.texture);
        EXPECT_TRUE(background.hasRect);
        EXPECT_EQ(background.rect.left, 0);
        // The texture holds two strips, one above the other: rows 0 to 15 for current health and
        // rows 15 to 30 for the background. Both are drawn at the same position, so the order
        // decides which one shows.
        EXPECT_EQ(background.rect.top, 15);
        EXPECT_EQ(background.rect.right, c.maxHp);
        EXPECT_EQ(background.rect.bottom, 30);
        EXPECT_EQ(background.position.x, 12.0f);
        EXPECT_EQ(background.position.y, 34.0f);
        EXPECT_EQ(background.color, 0xFFFFFFFFu);
        if (c.current) {
            const gametest::SpriteDraw& current = sprite.draws[1];
            EXPECT_EQ(current.rect.left, 0);
            EXPECT_EQ(current.rect.top, 0);
            EXPECT_EQ(current.rect.right, c.hp);
            EXPECT_EQ(current.rect.bottom, 15);
            EXPECT_EQ(current.position.x, 12.0f);
            EXPECT_EQ(current.position.y, 34.0f);
        }
    }
}

TEST(HpBarLoadTest, LoadsTextureThenSprite)
{
    RecordingDevice device;
    {
        gametest::WorkingDirectory cwd(gametest::FixtureDirectory());
        HpBar bar;
        ASSERT_TRUE(bar.Load(&device));
        EXPECT_NE(bar.texture, nullptr);
        EXPECT_NE(bar.sprite, nullptr);
        bar.texture->Release();
        bar.sprite->Release();
    }
    // From here the same relative path finds nothing. The failed texture load must end Load before
    // a sprite is created, leaving both pointers null.
    gametest::WorkingDirectory empty(gametest::EmptyDirectory());
    HpBar missing;
    EXPECT_FALSE(missing.Load(&device));
    EXPECT_EQ(missing.texture, nullptr);
    EXPECT_EQ(missing.sprite, nullptr);
}

}  // namespace
