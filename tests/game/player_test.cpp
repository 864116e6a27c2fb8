#include "actors/player.h"

#include "fakes.h"
#include "math/angle.h"
#include "recording_device/recording_device.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testsupport::RecordingDevice;

// Passes zero for the arguments these tests do not vary. The default scale of zero on all three
// axes means no scaling, not a collapsed model.
void Update(Player& player, RecordingDevice& device, float height, float moveZ, float turnY, float scale = 0.0f)
{
    player.Update(&device, 0.0f, height, moveZ, 0.0f, turnY, 0.0f, scale, scale, scale);
}

TEST(PlayerTest, InitialPositionHeadingSizeHealthAndModel)
{
    const Player player;
    EXPECT_EQ(player.GetPosition(), Vector3(20.0f, 0.0f, 20.0f));
    EXPECT_EQ(player.GetHeading(), 0.0f);
    EXPECT_EQ(player.GetSize(), Vector3(1.0f, 1.65f, 1.5f));
    EXPECT_EQ(player.maxHp, 140);
    EXPECT_EQ(player.hp, 140);
    EXPECT_EQ(player.model.materialCount, 0u);
}

TEST(PlayerTest, TurnIsAppliedPerCallAndNeverWrapped)
{
    RecordingDevice device;
    Player player;
    Update(player, device, 3.0f, 0.0f, 5.0f);
    EXPECT_EQ(player.GetHeading(), 5.0f);
    // Height replaces y outright instead of being added: a second call with 3 would otherwise give
    // 6.
    EXPECT_EQ(player.GetPosition(), Vector3(20.0f, 3.0f, 20.0f));
    Update(player, device, 3.0f, 0.0f, 5.0f);
    EXPECT_EQ(player.GetHeading(), 10.0f);
    for (int i = 0; i < 39; ++i) Update(player, device, 3.0f, 0.0f, 10.0f);
    // 5 + 5 + 39 * 10 = 400, so the heading runs past 360 without being reduced.
    EXPECT_EQ(player.GetHeading(), 400.0f);
}

struct WalkCase {
    const char* what;
    float x, z, heading, moveZ;
    float expectedX, expectedZ;
};

// Forward motion adds cos(heading + 90) * moveZ to x and subtracts sin(heading + 90) * moveZ from
// z. At heading 270 the cosine is 1, so 62.9 + 0.5 = 63.4 is cut back to 63. The last case starts
// outside the range and stays there, because a call without movement does not clamp.
TEST(PlayerTest, WalksAlongTheHeadingAndClampsOnMovingCalls)
{
    const WalkCase cases[] = {
        {"heading 0 forward goes to -z", 20.0f, 20.0f, 0.0f, 0.5f, 20.0f, 19.5f},
        {"heading 90 forward goes to -x", 20.0f, 20.0f, 90.0f, 0.5f, 19.5f, 20.0f},
        {"backward at heading 0 goes to +z", 20.0f, 20.0f, 0.0f, -0.5f, 20.0f, 20.5f},
        {"clamped at 1", 1.2f, 20.0f, 90.0f, 0.5f, 1.0f, 20.0f},
        {"clamped at 63", 62.9f, 20.0f, 270.0f, 0.5f, 63.0f, 20.0f},
        {"clamped at 1 in z", 20.0f, 1.2f, 0.0f, 0.5f, 20.0f, 1.0f},
        {"ends exactly on 63", 20.0f, 62.5f, 0.0f, -0.5f, 20.0f, 63.0f},
        {"no move leaves an outside position alone", 70.0f, -4.0f, 0.0f, 0.0f, 70.0f, -4.0f},
    };
    for (const WalkCase& c : cases) {
        RecordingDevice device;
        Player player;
        player.position = Vector3(c.x, 0.0f, c.z);
        player.heading = c.heading;
        Update(player, device, 0.5f, c.moveZ, 0.0f);
        // The tolerance is needed because the cosine of 90 degrees in float is tiny but not zero.
        EXPECT_NEAR(player.GetPosition().x, c.expectedX, 1e-5f) << c.what;
        EXPECT_NEAR(player.GetPosition().z, c.expectedZ, 1e-5f) << c.what;
        EXPECT_EQ(player.GetPosition().y, 0.5f) << c.what;
    }
}

TEST(PlayerTest, MovesAlongTheHeadingAfterThisCallsTurn)
{
    RecordingDevice device;
    Player player;
    Update(player, device, 0.0f, 1.0f, 30.0f);
    // The turn of 30 counts at once: 120 degrees gives x = 20 - 0.5 = 19.5 and z of about 19.13.
    // The comparison is exact, so the expressions below must follow the same arithmetic as Update.
    const float a = (30.0f + 90.0f) * kDegreesToRadians;
    EXPECT_EQ(player.GetPosition().x, 20.0f + std::cos(a) * 1.0f);
    EXPECT_EQ(player.GetPosition().z, 20.0f + std::sin(a) * -1.0f);
}

TEST(PlayerTest, WorldTransformIsScaleThenTurnThenMove)
{
    struct ScaleCase {
        float sx, sy, sz;
    } cases[] = {{0, 0, 0}, {2, 2, 2}, {2, 0, 0}};
    for (const ScaleCase& c : cases) {
        RecordingDevice device;
        Player player;
        player.Update(&device, 0.0f, 1.5f, 0.0f, 0.0f, 90.0f, 0.0f, c.sx, c.sy, c.sz);
        const auto calls = device.CallsNamed("SetTransform");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[0], D3DTS_WORLD);
        Matrix4 scaling;
        if (c.sx != 0 || c.sy != 0 || c.sz != 0)
            scaling = Matrix4::Scaling(c.sx, c.sy, c.sz);
        const Matrix4 expected =
            scaling * Matrix4::RotationY(90.0f * kDegreesToRadians) * Matrix4::Translation(20.0f, 1.5f, 20.0f);
        EXPECT_EQ(Matrix4(calls[0].matrix), expected);
    }
}

TEST(PlayerTest, SetPositionKeepsZeroArguments)
{
    Player player;
    // Zero means "keep this coordinate", and negative zero compares equal to it, so SetPosition
    // cannot place the player at exactly 0 on an axis.
    player.SetPosition(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(player.GetPosition(), Vector3(20.0f, 0.0f, 20.0f));
    player.SetPosition(-0.0f, 0.0f, -0.0f);
    EXPECT_EQ(player.GetPosition(), Vector3(20.0f, 0.0f, 20.0f));
    player.SetPosition(3.5f, 0.0f, 0.0f);
    EXPECT_EQ(player.GetPosition(), Vector3(3.5f, 0.0f, 20.0f));
    // x stays at 3.5 from the previous call, and -1 is stored as given: the walking limits do not
    // apply here.
    player.SetPosition(0.0f, 2.0f, -1.0f);
    EXPECT_EQ(player.GetPosition(), Vector3(3.5f, 2.0f, -1.0f));
}

TEST(PlayerTest, DamageHasNoLowerLimit)
{
    Player player;
    player.hp = 5;
    EXPECT_TRUE(player.Damage(5));
    EXPECT_EQ(player.hp, 0);
    // The hit that takes health from 5 to 0 still returns true; the next one returns false but is
    // subtracted all the same.
    EXPECT_FALSE(player.Damage(20));
    EXPECT_EQ(player.hp, -20);
}

TEST(PlayerTest, DrawsMeshThenBarAtTheBottomLeft)
{
    RecordingDevice device;
    gametest::FakeSprite sprite;
    // Declared after the sprite, so the player that points at it is destroyed first.
    Player player;
    player.hpBar.sprite = &sprite;
    player.hp = 100;
    EXPECT_TRUE(player.Draw(&device));
    // Never loaded: the mesh draws nothing.
    EXPECT_EQ(device.Count("SetMaterial"), 0u);
    ASSERT_EQ(sprite.draws.size(), 2u);
    EXPECT_EQ(sprite.draws[0].rect.right, 140);
    EXPECT_EQ(sprite.draws[1].rect.right, 100);
    EXPECT_EQ(sprite.draws[1].position.x, 0.0f);
    EXPECT_EQ(sprite.draws[1].position.y, 550.0f);
}

}  // namespace
