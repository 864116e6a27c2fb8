// Counts heap allocations made by the frame: it allocates nothing except a
// spawned projectile and frees nothing except a removed one. This executable
// replaces the global allocation functions, so it runs on its own.
#include "scene/game_scene.h"

#include "actors/shot_list.h"
#include "app/startup_failure.h"
#include "loaded_scene.h"
#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

bool counting = false;
long allocations = 0;
long frees = 0;
// When set, the next allocation of exactly this many bytes fails.
size_t failSize = 0;

}  // namespace

namespace {

void* Allocate(size_t size)
{
    if (counting)
        ++allocations;
    if (failSize != 0 && size == failSize) {
        failSize = 0;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

void Free(void* p)
{
    if (counting && p)
        ++frees;
    std::free(p);
}

}  // namespace

// Every form is replaced, so that no allocation bypasses the count and every
// block is freed by the allocator that made it.
void* operator new(size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    Free(p);
}
void operator delete[](void* p) noexcept
{
    Free(p);
}
void operator delete(void* p, size_t) noexcept
{
    Free(p);
}
void operator delete[](void* p, size_t) noexcept
{
    Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    Free(p);
}

namespace {

int LiveShots(const GameScene& scene)
{
    int n = 0;
    for (const ShotList* list : {&scene.playerShots, &scene.enemyShots, &scene.enemyBigShots})
        for (const Shot* s = list->first; s; s = s->next) ++n;
    return n;
}

class FrameAllocationTest : public gametest::LoadedSceneTest {};

TEST_F(FrameAllocationTest, OnlyProjectilesAreAllocatedAndFreed)
{
    device.SetRecording(false);
    for (gametest::FakeMesh& mesh : meshes) mesh.record = false;
    playerSprite.record = false;
    enemySprite.record = false;
    keys.keys[DIK_SPACE] = 0x80;
    keys.keys[DIK_W] = 0x80;
    mouse.lX = 7;
    // One frame first: the recording device stores each transform state on
    // its first use.
    ASSERT_TRUE(Frame());
    long spawned = 0;
    long removed = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        const int before = LiveShots(scene);
        const float counters[3] = {scene.playerShots.cooldownCounter, scene.enemyShots.cooldownCounter,
                                   scene.enemyBigShots.cooldownCounter};
        allocations = 0;
        frees = 0;
        counting = true;
        const bool ok = frame % 10 == 3 ? scene.Frame(&device, nullptr, nullptr) : Frame();
        counting = false;
        ASSERT_TRUE(ok);
        const float after[3] = {scene.playerShots.cooldownCounter, scene.enemyShots.cooldownCounter,
                                scene.enemyBigShots.cooldownCounter};
        long spawns = 0;
        for (int i = 0; i < 3; ++i)
            // Every cooldown in play is above 1, so a count that drops to 0 is a spawn.
            spawns += after[i] == 0.0f && counters[i] != 0.0f ? 1 : 0;
        ASSERT_EQ(allocations, spawns) << "frame " << frame;
        ASSERT_EQ(LiveShots(scene), before + allocations - frees) << "frame " << frame;
        spawned += allocations;
        removed += frees;
    }
    EXPECT_GT(spawned, 20);
    EXPECT_GT(removed, 0);
}

TEST(ShotAllocationDeathTest, FailedShotAllocationEndsWithStatusOne)
{
    const auto fire = [] {
        ShotList list;
        failSize = sizeof(Shot);
        list.Fire(Vector3(1, 1, 1), Vector3(1, 1, 1), 0.0f, 0.1f, 1);
        std::exit(0);
    };
    EXPECT_EXIT(fire(), ::testing::ExitedWithCode(1), "^3DValdrune: out of memory for a projectile\n$");
}

TEST(TerrainAllocationTest, FailedNodeAllocationFailsTheCreate)
{
    const auto create = [] {
        testsupport::RecordingDevice device;
        gametest::WorkingDirectory cwd(gametest::FixtureDirectory());
        Terrain terrain;
        failSize = sizeof(TerrainNode) * Terrain::kNodeCount;
        const bool created = terrain.Create(&device, Vector3(0.0f, -1.0f, 0.0f));
        std::fprintf(stderr, "[%s] %d\n", GetStartupFailure().c_str(), terrain.nodes == nullptr ? 1 : 0);
        std::exit(created ? 2 : 0);
    };
    EXPECT_EXIT(create(), ::testing::ExitedWithCode(0),
                "\\[allocating the terrain quadtree failed \\(out of memory\\)\\] 1");
}

}  // namespace
