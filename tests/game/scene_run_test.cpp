// Loads a whole scene from the fixture assets and plays a few hundred frames
// of scripted input against the recording device.
#include "scene/game_scene.h"

#include "recording_device/recording_device.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using testsupport::RecordingDevice;

struct ScriptStep {
    int frames;
    std::vector<int> keys;
    LONG lX;
    // A frame whose input read failed.
    bool noInput;
};

const ScriptStep kScript[] = {
    {100, {DIK_W}, 2, false},
    {100, {DIK_SPACE}, -3, false},
    {50, {DIK_W}, 50, true},
    {150, {DIK_S, DIK_D}, 0, false},
};

struct RunResult {
    int frames = 0;
    int framesOk = 0;
    float heading = 0.0f;
    Vector3 player;
    int playerHp = 0;
    float enemyHp = 0.0f;
    std::vector<std::string> names;
    std::vector<std::vector<double>> args;
    size_t terrainDraws = 0;  // frames that drew the terrain
    int liveAfter = -1;
};

RunResult Play(unsigned seed)
{
    RunResult result;
    RecordingDevice device;
    {
        GameScene scene;
        std::srand(seed);
        EXPECT_TRUE(scene.Load(&device));
        device.ClearCalls();
        for (const ScriptStep& step : kScript) {
            KeyboardState keys;
            MouseState mouse;
            std::memset(&keys, 0, sizeof keys);
            std::memset(&mouse, 0, sizeof mouse);
            for (int code : step.keys) keys.keys[code] = 0x80;
            mouse.lX = step.lX;
            for (int i = 0; i < step.frames; ++i) {
                ++result.frames;
                const size_t before = device.Calls().size();
                const bool ok =
                    step.noInput ? scene.Frame(&device, nullptr, nullptr) : scene.Frame(&device, &keys, &mouse);
                result.framesOk += ok ? 1 : 0;
                // Only the terrain draws from a vertex buffer: meshes and
                // sprites draw from memory.
                const auto& calls = device.Calls();
                bool terrainDrawn = false;
                for (size_t c = before; c < calls.size(); ++c)
                    terrainDrawn = terrainDrawn || calls[c].name == "DrawPrimitive";
                result.terrainDraws += terrainDrawn ? 1 : 0;
            }
        }
        result.heading = scene.player.GetHeading();
        result.player = scene.player.GetPosition();
        result.playerHp = scene.player.hp;
        result.enemyHp = scene.enemy.GetHp();
        for (const auto& call : device.Calls()) {
            result.names.push_back(call.name);
            result.args.push_back(call.args);
        }
        // The device's own bindings hold references too.
        device.SetTexture(0, nullptr);
        device.SetStreamSource(0, nullptr, 0, 0);
        device.SetIndices(nullptr);
    }
    result.liveAfter = device.LiveResources();
    return result;
}

TEST(SceneRunTest, PlaysScriptedFramesDeterministically)
{
    gametest::WorkingDirectory cwd(gametest::FixtureDirectory());
    ASSERT_TRUE(cwd.ok());
    const RunResult first = Play(31337);
    EXPECT_EQ(first.frames, 400);
    EXPECT_EQ(first.framesOk, 400);
    EXPECT_EQ(first.terrainDraws, 400u);
    // -0.2 twice per frame with W, +0.3 once per frame while firing, nothing
    // without input, and no turn while walking back.
    EXPECT_NEAR(first.heading, -40.0f + 30.0f, 1e-3f);
    EXPECT_GE(first.player.x, 1.0f);
    EXPECT_LE(first.player.z, 63.0f);
    EXPECT_LE(first.playerHp, 140);
    EXPECT_EQ(first.liveAfter, 0);

    const RunResult second = Play(31337);
    EXPECT_EQ(second.names, first.names);
    EXPECT_EQ(second.args, first.args);
    EXPECT_EQ(second.player, first.player);
    EXPECT_EQ(second.enemyHp, first.enemyHp);
}

}  // namespace
