#include "actors/enemy.h"

#include "fakes.h"
#include "math/angle.h"
#include "recording_device/recording_device.h"

#include <gtest/gtest.h>

namespace {

using testsupport::RecordingDevice;

TEST(EnemyTest, HeadingIsSetFromTheAimAndLimited)
{
    // The expected headings follow 180 + 60 * turnY held to 120..240: 0.5 gives 210, while 2 would
    // give 300 and stops at 240.
    const struct {
        float turnY;
        float heading;
    } cases[] = {{0.0f, 180.0f}, {1.0f, 240.0f},         {-1.0f, 120.0f},
                 {2.0f, 240.0f}, {-3.14159265f, 120.0f}, {0.5f, 210.0f}};
    for (const auto& c : cases) {
        RecordingDevice device;
        Enemy enemy;
        enemy.Update(&device, 0, 0, 0, 0, c.turnY, 0, 6, 6, 6);
        EXPECT_FLOAT_EQ(enemy.GetHeading(), c.heading) << c.turnY;
        // Set, not added: a second call leaves the same heading.
        enemy.Update(&device, 0, 0, 0, 0, c.turnY, 0, 6, 6, 6);
        EXPECT_FLOAT_EQ(enemy.GetHeading(), c.heading) << c.turnY;
    }
}

TEST(EnemyTest, BoundedStepKeepsTheFieldJudgedBeforeTheStep)
{
    // The field runs from 1 to 63, but the position before the step decides. From 62.9 a step of
    // 0.5 may overshoot to 63.4; from there another outward step returns the edge, 63, and an
    // inward one is applied as usual.
    const struct {
        float p, s, expected;
    } cases[] = {
        {62.9f, 0.5f, 63.4f}, {63.4f, 0.5f, 63.0f}, {63.4f, -0.5f, 62.9f},
        {0.9f, -0.13f, 1.0f}, {0.9f, 0.13f, 1.03f}, {1.0f, -0.5f, 1.0f},
        {63.0f, 0.0f, 63.0f}, {1.0f, 0.0f, 1.0f},   {30.0f, -0.04f, 29.96f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(Enemy::BoundedStep(c.p, c.s), c.expected) << c.p << " + " << c.s;
}

TEST(EnemyTest, PositionChangesOnlyWhenAStepOrHeightIsGiven)
{
    RecordingDevice device;
    Enemy enemy;
    // A height of 0 means no new height, so y keeps its starting 10.
    enemy.Update(&device, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(enemy.GetPosition(), Vector3(10.0f, 10.0f, 10.0f));
    enemy.Update(&device, 0, 4.5f, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(enemy.GetPosition(), Vector3(10.0f, 4.5f, 10.0f));
    enemy.Update(&device, 0.5f, 4.5f, -0.25f, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(enemy.GetPosition(), Vector3(10.5f, 4.5f, 9.75f));
    // A coordinate outside the field stays put when its step is 0.
    enemy.position = Vector3(70.0f, 1.0f, -5.0f);
    enemy.Update(&device, 0, 2.0f, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(enemy.GetPosition(), Vector3(70.0f, 2.0f, -5.0f));
}

TEST(EnemyTest, WorldTransformIsScaleThenTurnThenMove)
{
    RecordingDevice device;
    Enemy enemy;
    enemy.Update(&device, 0, 5.03f, 0, 0, 0.5f, 0, 6, 6, 6);
    const auto calls = device.CallsNamed("SetTransform");
    ASSERT_EQ(calls.size(), 1u);
    // The aim 0.5 turns into heading 210. With row vectors the leftmost matrix acts first, so the
    // enemy is scaled and turned about its own origin before it is moved.
    const Matrix4 expected = Matrix4::Scaling(6, 6, 6) * Matrix4::RotationY(210.0f * kDegreesToRadians) *
                             Matrix4::Translation(10.0f, 5.03f, 10.0f);
    EXPECT_EQ(Matrix4(calls[0].matrix), expected);
}

TEST(EnemyTest, DamageStopsAtZero)
{
    Enemy enemy;
    enemy.hp = 1.0f;
    EXPECT_TRUE(enemy.Damage(1.0f));
    EXPECT_EQ(enemy.GetHp(), 0.0f);
    // A hit at zero is refused, which the false result reports.
    EXPECT_FALSE(enemy.Damage(1.0f));
    EXPECT_EQ(enemy.GetHp(), 0.0f);
}

TEST(EnemyTest, BarShowsTruncatedHitPointsNearTheTop)
{
    const struct {
        float hp;
        LONG width;
    } cases[] = {{140.0f, 140}, {45.9f, 45}, {-0.5f, 0}, {0.0f, 0}};
    for (const auto& c : cases) {
        RecordingDevice device;
        // Declared before the enemy, so the sprite is still alive when the enemy that points to it
        // is destroyed.
        gametest::FakeSprite sprite;
        Enemy enemy;
        enemy.hpBar.sprite = &sprite;
        enemy.hp = c.hp;
        EXPECT_TRUE(enemy.Draw(&device));
        ASSERT_EQ(sprite.draws.size(), 2u);
        // The first draw is the full 140-wide bar whatever the hit points; the second is cut to
        // the whole part of them, so 45.9 gives 45.
        EXPECT_EQ(sprite.draws[0].rect.right, 140);
        EXPECT_EQ(sprite.draws[1].rect.right, c.width) << c.hp;
        EXPECT_EQ(sprite.draws[1].position.x, 330.0f);
        EXPECT_EQ(sprite.draws[1].position.y, 10.0f);
    }
}

}  // namespace
