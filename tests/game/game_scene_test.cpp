/*
 * Runs the loaded game scene against a recording device and checks both the resulting state and
 * the order of device calls. The load tests change to a fixture folder first, because the data
 * files are opened by relative path. The frame tests set keys and mouse in the fixture, call Frame
 * and read the scene back; the enemy tests call EnemyStep alone, so that pattern timing can be
 * counted step by step. Pattern and patternFrame are often set by hand, since a pattern of 0 makes
 * the next enemy step draw one at random.
 */
#include "scene/game_scene.h"

#include "app/input_devices.h"
#include "app/startup_failure.h"
#include "loaded_scene.h"
#include "math/angle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

using gametest::LoadedSceneTest;
using testsupport::Call;
using testsupport::RecordingDevice;

// Index of the first call named `name` (with first argument `arg` when
// given), or -1.
int IndexOf(const std::vector<Call>& calls, const std::string& name, double arg = -1.0)
{
    for (size_t i = 0; i < calls.size(); ++i) {
        // A negative arg stands for no argument wanted. Otherwise the call must have a first
        // argument, which is checked before it is read.
        if (calls[i].name == name && (arg < 0 || (!calls[i].args.empty() && calls[i].args[0] == arg)))
            return static_cast<int>(i);
    }
    return -1;
}

// World transforms set before the player's mesh was drawn: one per
// Player::Update of the frame.
std::vector<Call> PlayerWorlds(const std::vector<Call>& calls)
{
    std::vector<Call> worlds;
    for (const Call& call : calls) {
        // The player is drawn first in the frame, so the first material marks the end of its
        // updates. Later world transforms belong to the enemy and the terrain.
        if (call.name == "SetMaterial")
            break;
        if (call.name == "SetTransform" && call.args[0] == D3DTS_WORLD)
            worlds.push_back(call);
    }
    return worlds;
}

// Follows the next links, so it counts the shots that are really in the list.
int Shots(const ShotList& list)
{
    int n = 0;
    for (const Shot* s = list.first; s; s = s->next) ++n;
    return n;
}

TEST(GameSceneLoadTest, SetsTheThreeRenderStatesAndWiresTheChecker)
{
    // The device outlives the inner block, so the scene's destructor has run by the time the
    // remaining resources are counted.
    RecordingDevice device;
    {
        gametest::WorkingDirectory cwd(gametest::FixtureDirectory());
        ASSERT_TRUE(cwd.ok());
        GameScene scene;
        // Both start at 0, which makes the first enemy step choose a pattern.
        EXPECT_EQ(scene.pattern, 0);
        EXPECT_EQ(scene.patternFrame, 0);
        ASSERT_TRUE(scene.Load(&device));
        EXPECT_EQ(device.RenderState(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_TRUE));
        EXPECT_EQ(device.RenderState(D3DRS_CULLMODE), static_cast<DWORD>(D3DCULL_CCW));
        EXPECT_EQ(device.RenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
        const auto states = device.CallsNamed("SetRenderState");
        EXPECT_EQ(states.size(), 3u);
        EXPECT_EQ(scene.collision.player, &scene.player);
        EXPECT_EQ(scene.collision.enemy, &scene.enemy);
        EXPECT_EQ(scene.collision.playerShots, &scene.playerShots);
        EXPECT_EQ(scene.collision.enemyShots, &scene.enemyShots);
        EXPECT_EQ(scene.collision.enemyBigShots, &scene.enemyBigShots);
        EXPECT_EQ(scene.enemy.GetSize(), Vector3(4.0f, 8.0f, 12.0f));
        EXPECT_NE(scene.enemyBigShots.model.mesh, nullptr);
    }
    // Everything loaded was given back, the meshes' textures included.
    device.SetTexture(0, nullptr);
    EXPECT_EQ(device.LiveResources(), 0);
}

TEST(GameSceneLoadTest, MissingTerrainTextureStopsBeforeAnyMesh)
{
    RecordingDevice device;
    gametest::WorkingDirectory cwd(gametest::EmptyDirectory());
    ASSERT_TRUE(cwd.ok());
    GameScene scene;
    EXPECT_FALSE(scene.Load(&device));
    // The terrain comes first in the load, so its failure leaves the player without a mesh, the
    // render states unset and the checker unwired.
    EXPECT_EQ(scene.player.model.mesh, nullptr);
    EXPECT_EQ(device.Count("SetRenderState"), 0u);
    EXPECT_EQ(scene.collision.player, nullptr);
}

TEST(GameSceneLoadDeathTest, EachMissingFileIsTheReportedCause)
{
    // One file is left out per run, and the load must name that file as the cause and not some
    // later effect of its absence.
    const char* const files[] = {"tex1.bmp", "Cowboy.x",    "hp.bmp",        "tiger.x",
                                 "shot.x",   "EnemyShot.x", "EnemyBigShot.x"};
    for (const char* missing : files) {
        // EXPECT_EXIT runs this in a child process, so the changed working directory does not
        // reach the other tests. Exit status 0 means the load failed as wanted, 2 that it
        // succeeded, and 3 that the folder could not be prepared.
        const auto load = [missing] {
            // A copy of the fixtures without one file.
            namespace fs = std::filesystem;
            const fs::path root = fs::path(gametest::EmptyDirectory()) / (std::string("partial-") + missing);
            // The folder may be left from an earlier run: each file is replaced.
            std::error_code error;
            fs::create_directories(root / "data", error);
            for (fs::directory_iterator it(fs::path(gametest::FixtureDirectory()) / "data", error), end;
                 !error && it != end; it.increment(error)) {
                const fs::path target = root / "data" / it->path().filename();
                // copy_file without options refuses an existing target, so the old file goes
                // first. The left-out file is removed too but not copied back.
                fs::remove(target, error);
                if (!error && it->path().filename() != missing)
                    fs::copy_file(it->path(), target, error);
                if (error)
                    break;
            }
            if (error) {
                std::fprintf(stderr, "copying the fixtures: %s\n", error.message().c_str());
                std::exit(3);
            }
            RecordingDevice device;
            gametest::WorkingDirectory cwd(root.string());
            GameScene scene;
            const bool loaded = scene.Load(&device);
            // The parent matches this line: the reported cause in brackets, then the number of
            // render states set, which must be 0 because they are set only after the loading has
            // succeeded.
            std::fprintf(stderr, "[%s] %d\n", GetStartupFailure().c_str(),
                         static_cast<int>(device.Count("SetRenderState")));
            std::exit(loaded ? 2 : 0);
        };
        // The pattern is a regular expression, hence the escaped brackets and leading dot.
        const std::string expected = std::string("\\[\\./data/") + missing + ": No such file or directory\\] 0";
        EXPECT_EXIT(load(), ::testing::ExitedWithCode(0), expected) << missing;
    }
}

TEST_F(LoadedSceneTest, FrameRunsInItsFixedOrder)
{
    // Pattern 3 stands still and fires on its 150th step, so this frame has no random choice and
    // no shot whose drawing would add calls to the list.
    scene.pattern = 3;
    scene.patternFrame = 1;
    ASSERT_TRUE(Frame());
    const auto& calls = device.Calls();
    const std::vector<std::string> expected = {
        "SetTransform",                                        // the player's world
        "SetMaterial",     "SetTexture",                       // the player, drawn before this frame's camera
        "GetViewport",     "SetTransform",    "SetTransform",  // view, projection
        "SetSamplerState", "SetSamplerState", "SetSamplerState", "SetRenderState",
        "SetTransform",                       // the enemy's world
        "SetMaterial",     "SetTexture",      // the enemy
        "SetTransform",    "SetRenderState",  // identity world, lighting off
        "SetFVF",          "SetTexture",      "SetStreamSource",
    };
    // Stops here if calls are missing, since the checks below index the list directly.
    ASSERT_GE(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(calls[i].name, expected[i]) << "call " << i;
    EXPECT_EQ(calls[0].args[0], D3DTS_WORLD);
    EXPECT_EQ(calls[4].args[0], D3DTS_VIEW);
    EXPECT_EQ(calls[5].args[0], D3DTS_PROJECTION);
    EXPECT_EQ(calls[6].args, (std::vector<double>{0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR}));
    EXPECT_EQ(calls[7].args, (std::vector<double>{0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR}));
    EXPECT_EQ(calls[8].args, (std::vector<double>{0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR}));
    EXPECT_EQ(calls[9].args, (std::vector<double>{D3DRS_LIGHTING, TRUE}));
    EXPECT_EQ(calls[10].args[0], D3DTS_WORLD);
    EXPECT_EQ(calls[13].args[0], D3DTS_WORLD);
    EXPECT_EQ(Matrix4(calls[13].matrix), Matrix4::Identity());
    EXPECT_EQ(calls[14].args, (std::vector<double>{D3DRS_LIGHTING, FALSE}));
    // After the fixed part only terrain draws may follow; their number is left open.
    for (size_t i = expected.size(); i < calls.size(); ++i) EXPECT_EQ(calls[i].name, "DrawPrimitive");
    // Two draws for the player's bar and two for the enemy's, each on its own sprite.
    EXPECT_EQ(playerSprite.draws.size(), 2u);
    EXPECT_EQ(enemySprite.draws.size(), 2u);
}

TEST_F(LoadedSceneTest, ProjectionOfAnEightHundredBySixHundredViewport)
{
    device.SetViewportSize(800, 600);
    Frame();
    const auto calls = device.Calls();
    // The transform is looked up by its state, as the world and view transforms use the same call.
    const int projection = IndexOf(calls, "SetTransform", D3DTS_PROJECTION);
    ASSERT_GE(projection, 0);
    Matrix4 expected;
    // 1.3333334 is 800 / 600 as a float. The matrices are compared exactly, so the frame has to
    // take its aspect from the viewport in the same precision.
    ASSERT_TRUE(Matrix4::PerspectiveFovLH(expected, 1.0471976f, 1.3333334f, 0.1f, 100.0f));
    EXPECT_EQ(Matrix4(calls[projection].matrix), expected);
}

TEST_F(LoadedSceneTest, NoInputMovementPlacesThePlayerAboveTheGround)
{
    const Vector3 start = scene.player.GetPosition();
    ASSERT_TRUE(Frame());
    const Vector3 after = scene.player.GetPosition();
    EXPECT_EQ(after.x, start.x);
    EXPECT_EQ(after.z, start.z);
    // Compared exactly, so the additions are written in the order that gives the same float
    // rounding: terrain height, then 0.03, then 0.9.
    EXPECT_EQ(after.y, scene.terrain.HeightAt(start.x, start.z) + 0.03f + 0.9f);
    EXPECT_EQ(scene.player.GetHeading(), 0.0f);
    // One transform means one Player::Update, the one that happens even when no key is down.
    EXPECT_EQ(PlayerWorlds(device.Calls()).size(), 1u);
    EXPECT_EQ(scene.playerShots.first, nullptr);
    // The camera follows the start position at ground level.
    const float ground = scene.terrain.HeightAt(start.x, start.z) + 0.03f;
    EXPECT_EQ(scene.camera.view, Matrix4::LookAtLH(Vector3(start.x, ground + 5.0f, start.z + 6.0f),
                                                   Vector3(start.x, ground + 3.0f, start.z), Vector3(0, 1, 0)));
}

TEST_F(LoadedSceneTest, TurnIsAppliedOncePerUpdateCall)
{
    // A mouse movement of 10 turns the player by -1 degree per update. One update always runs, and
    // W and S add one each, so holding both gives three updates and -3 degrees.
    const struct {
        const char* what;
        std::initializer_list<int> keys;
        size_t updates;
        float heading;
    } cases[] = {
        {"no key", {}, 1, -1.0f},
        {"W", {DIK_W}, 2, -2.0f},
        {"S", {DIK_S}, 2, -2.0f},
        {"W and S", {DIK_W, DIK_S}, 3, -3.0f},
    };
    for (const auto& c : cases) {
        // Heading and position carry over between frames, so each case starts from the same
        // values.
        scene.player.heading = 0.0f;
        scene.player.position = Vector3(20.0f, 0.0f, 20.0f);
        std::memset(&keys, 0, sizeof keys);
        // Drops the previous case's calls, which would otherwise be counted as updates of this
        // one.
        device.ClearCalls();
        for (int code : c.keys) keys.keys[code] = 0x80;
        mouse.lX = 10;
        ASSERT_TRUE(Frame());
        EXPECT_FLOAT_EQ(scene.player.GetHeading(), c.heading) << c.what;
        EXPECT_EQ(PlayerWorlds(device.Calls()).size(), c.updates) << c.what;
    }
}

TEST_F(LoadedSceneTest, WalkingFollowsTheHeadingAfterTheTurnsBeforeIt)
{
    keys.keys[DIK_W] = 0x80;
    keys.keys[DIK_S] = 0x80;
    mouse.lX = 10;
    ASSERT_TRUE(Frame());
    // Forward along -2 degrees, then back along -3 degrees.
    float x = 20.0f;
    float z = 20.0f;
    // The 90 degrees make heading 0 point along -z: the cosine is then 0 and the sine 1, so a
    // forward step of 0.03 lowers z by 0.03.
    const float forward = (-2.0f + 90.0f) * kDegreesToRadians;
    x += std::cos(forward) * 0.03f;
    z += std::sin(forward) * -0.03f;
    const float backward = (-3.0f + 90.0f) * kDegreesToRadians;
    x += std::cos(backward) * -0.03f;
    z += std::sin(backward) * 0.03f;
    // The two steps nearly cancel but not quite, because they use different headings. The exact
    // comparison relies on the sums above being done in the scene's own order.
    EXPECT_EQ(scene.player.GetPosition().x, x);
    EXPECT_EQ(scene.player.GetPosition().z, z);
}

TEST_F(LoadedSceneTest, SpaceHeldFiresOnEveryFiftiethFrame)
{
    keys.keys[DIK_SPACE] = 0x80;
    // Each frame turns the player by -0.3 degrees, so the fiftieth reaches -15, the heading the
    // shot must carry. The tolerance covers the rounding of fifty additions.
    mouse.lX = 3;
    for (int frame = 1; frame <= 49; ++frame) Frame();
    EXPECT_EQ(scene.playerShots.first, nullptr);
    // Taken before the firing frame, because the shot starts from where the player stood then.
    const Vector3 start = scene.player.GetPosition();
    Frame();
    ASSERT_NE(scene.playerShots.first, nullptr);
    const Shot* shot = scene.playerShots.first;
    EXPECT_NEAR(shot->heading, -15.0f, 1e-4f);
    EXPECT_EQ(shot->size, Vector3(0.2f, 0.1f, 0.4f));
    EXPECT_EQ(shot->speed, 0.2f);
    EXPECT_EQ(shot->position.y, start.y + 1.0f);
    // It has made one step from the start position already.
    EXPECT_NEAR(shot->position.x, start.x + std::cos((shot->heading + 90.0f) * kDegreesToRadians) * 0.2f, 1e-5f);
    for (int frame = 51; frame <= 100; ++frame) Frame();
    // The second shot comes at frame 100. The first has gone 51 steps of 0.2, about 10 units, and
    // is still in the list.
    EXPECT_EQ(Shots(scene.playerShots), 2);
}

TEST_F(LoadedSceneTest, ContactCostsOneHitPointPerFrame)
{
    // The enemy's box now spans x 18 to 22 around the player, who stands at x 20.
    scene.enemy.position = Vector3(20.0f, 10.0f, 20.0f);
    scene.pattern = 3;  // firing, so the enemy stays where it is
    scene.patternFrame = 1;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    // With no direction key nothing pushes the player out, so three frames of contact cost three
    // points: 140 - 3 = 137.
    EXPECT_EQ(scene.player.hp, 137);
    EXPECT_EQ(scene.player.GetPosition().x, 20.0f);

    keys.keys[DIK_D] = 0x80;
    Frame();
    // The frame that pushes the player out still costs a point. The push goes to 22 + 1 = 23,
    // where the player's box starts at 22.5, clear of the enemy, so the next frame costs nothing.
    EXPECT_EQ(scene.player.hp, 136);
    EXPECT_EQ(scene.player.GetPosition().x, 23.0f);
    Frame();
    EXPECT_EQ(scene.player.hp, 136);
}

TEST_F(LoadedSceneTest, FailedInputReadLeavesThePlayerAloneAndRebuildsItsWorld)
{
    scene.player.position = Vector3(30.5f, 2.0f, 40.25f);
    scene.player.heading = 33.0f;
    // Overlaps the player on purpose, so that a contact check, if it ran, would show in the hit
    // points.
    scene.enemy.position = Vector3(30.0f, 10.0f, 40.0f);
    scene.pattern = 1;
    scene.patternFrame = 5;
    const Vector3 enemyBefore = scene.enemy.GetPosition();
    // Never opened, so reading keyboard and mouse from it fails.
    InputDevices unopened;
    ASSERT_TRUE(scene.Frame(&device, unopened));

    // Height stays at 2 as well; placing the player on the ground belongs to the input part of the
    // frame.
    EXPECT_EQ(scene.player.GetPosition(), Vector3(30.5f, 2.0f, 40.25f));
    EXPECT_EQ(scene.player.GetHeading(), 33.0f);
    EXPECT_EQ(scene.player.hp, 140) << "no contact damage without input";
    EXPECT_EQ(scene.patternFrame, 6) << "the enemy still acts";
    EXPECT_GT(scene.enemy.GetPosition().x, enemyBefore.x);

    // The world transform is still set once, from the stored heading and position, because the
    // player is drawn in this frame too.
    const auto worlds = PlayerWorlds(device.Calls());
    ASSERT_EQ(worlds.size(), 1u);
    const Matrix4 expected = Matrix4::RotationY(33.0f * kDegreesToRadians) * Matrix4::Translation(30.5f, 2.0f, 40.25f);
    EXPECT_EQ(Matrix4(worlds[0].matrix), expected);
    // The camera takes its height from the terrain under the player and not from the player's own
    // y of 2.
    const float ground = scene.terrain.HeightAt(30.5f, 40.25f) + 0.03f;
    EXPECT_EQ(scene.camera.view, Matrix4::LookAtLH(Vector3(30.5f, ground + 5.0f, 46.25f),
                                                   Vector3(30.5f, ground + 3.0f, 40.25f), Vector3(0, 1, 0)));
    EXPECT_EQ(device.Count("DrawPrimitive") > 0, true);
}

TEST_F(LoadedSceneTest, FailedViewportStopsAfterThePlayer)
{
    scene.pattern = 2;
    scene.patternFrame = 7;
    // The viewport is read after the player is drawn and before the camera is applied, so a
    // failure there splits the frame in two.
    device.Fail("GetViewport");
    EXPECT_FALSE(Frame());
    EXPECT_EQ(playerSprite.draws.size(), 2u);
    EXPECT_TRUE(enemySprite.draws.empty());
    EXPECT_EQ(IndexOf(device.Calls(), "SetTransform", D3DTS_VIEW), -1);
    EXPECT_EQ(device.Count("DrawPrimitive"), 0u);
    // The enemy's step comes later in the frame, so its pattern does not advance.
    EXPECT_EQ(scene.patternFrame, 7);
}

TEST_F(LoadedSceneTest, PlayerShotsAreTestedAgainstTheEnemyInTheFrame)
{
    // The enemy's box ends at z 20, and the shot at 20.1 is 0.4 long, so it reaches in to 19.9 and
    // flies further toward -z.
    scene.enemy.position = Vector3(20.0f, 10.0f, 14.0f);
    scene.enemy.hp = 100.0f;
    scene.pattern = 3;
    scene.patternFrame = 1;
    scene.playerShots.Fire(Vector3(20.0f, 1.0f, 20.1f), Vector3(0.2f, 0.1f, 0.4f), 0.0f, 0.2f, 1);
    // Moved well away, so that only the shot touches the enemy.
    scene.player.position = Vector3(40.0f, 0.0f, 40.0f);
    Frame();
    EXPECT_EQ(scene.enemy.GetHp(), 99.0f);
    EXPECT_EQ(scene.playerShots.first, nullptr);
}

// The enemy step on its own.
class EnemyStepTest : public LoadedSceneTest {
protected:
    void SetUp() override
    {
        // The base fixture must load the scene first; the positions are then overwritten.
        LoadedSceneTest::SetUp();
        scene.enemy.position = Vector3(30.0f, 10.0f, 20.0f);
        // Forty units along +z from the enemy, the direction of its heading 180, so the aim angle
        // is 0 and shots need many steps to arrive.
        scene.player.position = Vector3(30.0f, 1.0f, 60.0f);
    }

    // Resets the enemy and the pattern but not the shot lists or their cooldown counts, which
    // carry on from the previous case.
    void Restart(int pattern, float hp = 140.0f)
    {
        scene.enemy.position = Vector3(30.0f, 10.0f, 20.0f);
        scene.enemy.hp = hp;
        scene.pattern = pattern;
        scene.patternFrame = 0;
    }

    // Runs steps and returns the (1-based) steps in which `list` spawned.
    std::vector<int> SpawnSteps(ShotList& list, int steps)
    {
        std::vector<int> spawned;
        for (int step = 1; step <= steps; ++step) {
            EXPECT_TRUE(scene.EnemyStep(&device));
            // The count returns to 0 on a spawn and rises on the other firing steps. This holds
            // only while the pattern fires into this list, since an untouched count of 0 would
            // look like a spawn.
            if (list.cooldownCounter == 0.0f)
                spawned.push_back(step);
        }
        return spawned;
    }
};

TEST_F(EnemyStepTest, ChoosesAPatternFromTheGenerator)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        std::srand(seed);
        const int expected = std::rand() % 5 + 1;
        // Seeded again so that the step draws the same number that the expected value was made
        // from.
        std::srand(seed);
        scene.pattern = 0;
        scene.patternFrame = 0;
        scene.EnemyStep(&device);
        EXPECT_EQ(scene.pattern, expected) << seed;
        // The step that chooses a pattern also performs its first step.
        EXPECT_EQ(scene.patternFrame, 1);
    }
}

TEST_F(EnemyStepTest, WalkingPaceDependsOnHitPoints)
{
    // The quicker pace of 0.13 starts below 46 hit points, so 46 still walks at 0.04. Pattern 1
    // goes toward +x and pattern 2 toward -x.
    const struct {
        int pattern;
        float hp;
        float step;
    } cases[] = {{1, 46.0f, 0.04f}, {1, 45.9f, 0.13f}, {2, 140.0f, -0.04f}, {2, 0.0f, -0.13f}};
    for (const auto& c : cases) {
        Restart(c.pattern, c.hp);
        scene.EnemyStep(&device);
        EXPECT_FLOAT_EQ(scene.enemy.GetPosition().x, 30.0f + c.step) << c.pattern << " " << c.hp;
        // Placed 5.03 above the ground where it stood.
        EXPECT_EQ(scene.enemy.GetPosition().y, scene.terrain.HeightAt(30.0f, 20.0f) + 0.03f + 5.0f);
        EXPECT_EQ(scene.enemy.GetPosition().z, 20.0f);
    }
}

TEST_F(EnemyStepTest, PatternsLast302Or1002Steps)
{
    const struct {
        int pattern;
        int steps;
    } cases[] = {{1, 302}, {3, 302}, {4, 302}, {5, 1002}};
    for (const auto& c : cases) {
        Restart(c.pattern);
        // The loop stops one step short: for 302 it runs 301 steps in which the pattern must hold,
        // and the step after it resets pattern and count to 0.
        for (int step = 1; step < c.steps; ++step) {
            scene.EnemyStep(&device);
            ASSERT_EQ(scene.pattern, c.pattern) << "step " << step;
            ASSERT_EQ(scene.patternFrame, step);
        }
        scene.EnemyStep(&device);
        EXPECT_EQ(scene.pattern, 0);
        EXPECT_EQ(scene.patternFrame, 0);
    }
}

TEST_F(EnemyStepTest, PatternOneWalksTwelveUnitsOverItsRun)
{
    scene.enemy.position = Vector3(10.0f, 10.0f, 20.0f);
    scene.pattern = 1;
    for (int step = 0; step < 302; ++step) scene.EnemyStep(&device);
    // 302 steps of 0.04 make 12.08, added to the start at 10. The tolerance allows for the
    // rounding that builds up over the run.
    EXPECT_NEAR(scene.enemy.GetPosition().x, 22.08f, 1e-3f);
}

TEST_F(EnemyStepTest, FiringPatternsSpawnOnTheirCooldowns)
{
    scene.pattern = 3;
    // Big shots have a cooldown of 150. The pattern has ended after 302 steps, which is why the
    // next one can simply be assigned.
    EXPECT_EQ(SpawnSteps(scene.enemyBigShots, 302), (std::vector<int>{150, 300}));
    const Shot* big = scene.enemyBigShots.first;
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->size, Vector3(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(big->speed, 0.1f);

    scene.pattern = 4;
    EXPECT_EQ(SpawnSteps(scene.enemyShots, 302), (std::vector<int>{70, 140, 210, 280}));
    // The last spawn was at step 280, and 302 - 280 = 22 steps have been counted since.
    EXPECT_EQ(scene.enemyShots.cooldownCounter, 22.0f);
    EXPECT_EQ(scene.enemyShots.first->speed, 0.25f);
    // Pattern 5 continues the same list's count.
    scene.pattern = 5;
    const std::vector<int> five = SpawnSteps(scene.enemyShots, 1002);
    // Pattern 5 fires every 200 counts and starts from the 22 left over, so its first shot comes
    // at step 200 - 22 = 178 and the others 200 apart.
    EXPECT_EQ(five, (std::vector<int>{178, 378, 578, 778, 978}));
    // New shots are appended, so last is one fired by pattern 5 while older ones may still be
    // ahead of it.
    EXPECT_EQ(scene.enemyShots.last->speed, 0.05f);
}

TEST_F(EnemyStepTest, ShotsStartAtTheEnemyWithThePreviousHeading)
{
    scene.pattern = 4;
    // One short of the 70 that pattern 4 waits for, so the next step fires.
    scene.enemyShots.cooldownCounter = 69.0f;
    // The player straight behind: aim pi, heading limited to 240.
    scene.player.position = Vector3(30.0f, 1.0f, 5.0f);
    scene.EnemyStep(&device);
    const Shot* shot = scene.enemyShots.first;
    ASSERT_NE(shot, nullptr);
    // The shot is fired before the enemy turns, so it takes 180 although the enemy ends the same
    // step at 240.
    EXPECT_EQ(shot->heading, 180.0f) << "the heading of the step before";
    EXPECT_EQ(shot->position.y, scene.terrain.HeightAt(30.0f, 20.0f) + 0.03f + 2.0f);
    EXPECT_FLOAT_EQ(scene.enemyAimAngle, 3.14159265f);
    EXPECT_EQ(scene.enemy.GetHeading(), 240.0f);
    // It has made one step along heading 180, toward +z.
    EXPECT_NEAR(shot->position.z, 20.25f, 1e-5f);

    // Same x and z as the enemy, so there is no direction to aim in. The angle must come out as 0,
    // which gives heading 180.
    scene.player.position = Vector3(30.0f, 1.0f, 20.0f);
    scene.EnemyStep(&device);
    EXPECT_EQ(scene.enemyAimAngle, 0.0f);
    EXPECT_EQ(scene.enemy.GetHeading(), 180.0f);
}

TEST_F(EnemyStepTest, EnemyShotsHitThePlayerInTheSameStep)
{
    // Pattern 3 does not fire small shots, yet both lists are moved and tested in its step.
    scene.pattern = 3;
    scene.player.position = Vector3(30.0f, 1.0f, 60.0f);
    scene.enemyBigShots.Fire(Vector3(30.0f, 3.0f, 59.0f), Vector3(2, 2, 2), 180.0f, 0.1f, 1);
    scene.enemyShots.Fire(Vector3(30.5f, 3.0f, 60.5f), Vector3(1, 1, 1), 180.0f, 0.0f, 1);
    scene.EnemyStep(&device);
    // The big shot costs 20 and the small one 10: 140 - 30 = 110.
    EXPECT_EQ(scene.player.hp, 110);
    EXPECT_EQ(scene.enemyBigShots.first, nullptr);
    EXPECT_EQ(scene.enemyShots.first, nullptr);
}

}  // namespace
