#include "camera/camera.h"
#include "scene/game_scene.h"
#include "terrain/terrain.h"

#include "recording_device/recording_device.h"
#include "test_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

namespace {

// One frame of a scene loaded from the test fixtures, with `shots` live
// player projectiles.
void BM_GameSceneFrame(benchmark::State& state)
{
    gametest::WorkingDirectory cwd(gametest::FixtureDirectory());
    testsupport::RecordingDevice device;
    GameScene scene;
    std::srand(1);
    if (!cwd.ok() || !scene.Load(&device)) {
        state.SkipWithError("the scene fixtures could not be loaded");
        return;
    }
    device.SetRecording(false);
    // The enemy fires slowly in pattern 5 and stays away from the player.
    scene.pattern = 5;
    scene.enemy.position = Vector3(50.0f, 10.0f, 50.0f);
    KeyboardState keys;
    MouseState mouse;
    std::memset(&keys, 0, sizeof keys);
    std::memset(&mouse, 0, sizeof mouse);
    // Motionless projectiles in the middle of the field, away from the enemy:
    // they cost a full update and draw each frame and never leave.
    const int shots = static_cast<int>(state.range(0));
    for (int n = 0; n < shots; ++n) {
        const float x = 4.0f + static_cast<float>(n % 20) * 1.5f;
        const float z = 4.0f + static_cast<float>(n / 20) * 1.5f;
        scene.playerShots.Fire(Vector3(x, 1.0f, z), Vector3(0.2f, 0.1f, 0.4f), 0.0f, 0.0f, 1);
    }
    for (auto _ : state) {
        if (scene.pattern == 0)
            scene.pattern = 5;
        benchmark::DoNotOptimize(scene.Frame(&device, &keys, &mouse));
    }
}
BENCHMARK(BM_GameSceneFrame)->Arg(0)->Arg(200);

void BM_TerrainCreate(benchmark::State& state)
{
    gametest::WorkingDirectory cwd(gametest::FixtureDirectory());
    testsupport::RecordingDevice device;
    device.SetRecording(false);
    for (auto _ : state) {
        Terrain terrain;
        std::srand(7);
        benchmark::DoNotOptimize(terrain.Create(&device, Vector3(0.0f, -1.0f, 0.0f)));
    }
}
BENCHMARK(BM_TerrainCreate)->Unit(benchmark::kMicrosecond);

void BM_CameraTestSphere(benchmark::State& state)
{
    Camera camera;
    camera.Init();
    camera.Follow(32.0f, 0.0f, 32.0f);
    camera.SetProjection(1.0471976f, 800.0f / 600.0f, 0.1f, 100.0f);
    float x = 0.0f;
    for (auto _ : state) {
        x = x >= 64.0f ? 0.0f : x + 1.5f;
        benchmark::DoNotOptimize(camera.TestSphere(Vector3(x, 0.0f, 30.0f), 6.0f));
    }
}
BENCHMARK(BM_CameraTestSphere);

}  // namespace

BENCHMARK_MAIN();
