/*
 * Exercises the checker on boxes placed so that the edges either overlap slightly or meet exactly.
 * The fixture hands the checker pointers to its own player, enemy and three shot lists, so a test
 * moves those objects and then calls one check. Overlap is judged in x and z only, and boxes that
 * merely touch do not collide. BlockPlayer returns false on contact, whereas the shot checks
 * return true whether or not something was hit.
 */
#include "actors/collision_checker.h"

#include "actors/enemy.h"
#include "actors/player.h"
#include "actors/shot_list.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CollisionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With this size and position the enemy's box spans x 20.5 to 24.5 and z 14 to 26, the
        // edges the expected values below are built on.
        enemy.size = Vector3(4.0f, 8.0f, 12.0f);
        enemy.position = Vector3(22.5f, 5.0f, 20.0f);
        checker.SetPlayer(&player);
        checker.SetEnemy(&enemy);
        checker.SetPlayerShots(&playerShots);
        checker.SetEnemyShots(&enemyShots);
        checker.SetEnemyBigShots(&enemyBigShots);
        // Press only sets keys, so the state has to start cleared.
        std::memset(&keys, 0, sizeof keys);
    }

    void Press(std::initializer_list<int> codes)
    {
        // DirectInput marks a held key by the high bit of its byte.
        for (int code : codes) keys.keys[code] = 0x80;
    }

    int Count(const ShotList& list)
    {
        int n = 0;
        for (const Shot* s = list.first; s; s = s->next) ++n;
        return n;
    }

    ShotList playerShots;
    ShotList enemyShots;
    ShotList enemyBigShots;
    Player player;
    Enemy enemy;
    CollisionChecker checker;
    KeyboardState keys;
};

TEST_F(CollisionTest, TouchingBoxesDoNotOverlap)
{
    // Player box 19.5..20.5, enemy box 20.5..24.5.
    player.position = Vector3(20.0f, 0.0f, 20.0f);
    Press({DIK_A});
    EXPECT_TRUE(checker.BlockPlayer(keys));
    EXPECT_EQ(player.GetPosition().x, 20.0f);
    // Touching in z: enemy box 14..26, player box 26..27.5.
    player.position = Vector3(22.5f, 0.0f, 26.75f);
    EXPECT_TRUE(checker.BlockPlayer(keys));
}

TEST_F(CollisionTest, OverlapPushesThePlayerOutByTheFirstKeyDown)
{
    // The push puts the player's centre one unit beyond the enemy's edge: A gives 20.5 - 1 = 19.5,
    // D 24.5 + 1 = 25.5, W 26 + 1 = 27 and S 14 - 1 = 13. Without one of these keys the contact is
    // reported but the player stays.
    const struct {
        const char* what;
        std::initializer_list<int> keys;
        float x, z;
    } cases[] = {
        {"A", {DIK_A}, 19.5f, 20.0f},
        {"D", {DIK_D}, 25.5f, 20.0f},
        {"W", {DIK_W}, 20.6f, 27.0f},
        {"S", {DIK_S}, 20.6f, 13.0f},
        {"A and D: A wins", {DIK_A, DIK_D}, 19.5f, 20.0f},
        {"W and S: W wins", {DIK_S, DIK_W}, 20.6f, 27.0f},
        {"none", {}, 20.6f, 20.0f},
        {"other keys only", {DIK_SPACE, DIK_Q}, 20.6f, 20.0f},
    };
    for (const auto& c : cases) {
        // Run again to release the keys pressed by the previous case.
        SetUp();
        player.position = Vector3(20.6f, 1.0f, 20.0f);
        Press(c.keys);
        EXPECT_FALSE(checker.BlockPlayer(keys)) << c.what;
        EXPECT_NEAR(player.GetPosition().x, c.x, 1e-5f) << c.what;
        EXPECT_NEAR(player.GetPosition().z, c.z, 1e-5f) << c.what;
        EXPECT_EQ(player.GetPosition().y, 1.0f) << c.what;
        EXPECT_EQ(player.hp, 140) << "the caller takes the hit point";
    }
}

TEST_F(CollisionTest, PushTargetOfZeroIsNotApplied)
{
    // Enemy box from x 1 to 5: A would put the player at x 0.
    enemy.position = Vector3(3.0f, 5.0f, 20.0f);
    player.position = Vector3(2.0f, 0.0f, 20.0f);
    Press({DIK_A});
    // The contact is still reported although the push to 1 - 1 = 0 is dropped.
    EXPECT_FALSE(checker.BlockPlayer(keys));
    EXPECT_EQ(player.GetPosition().x, 2.0f);
}

TEST_F(CollisionTest, PlayerShotsHitTheEnemyAndAreRemoved)
{
    // Two hits, one touching the enemy's edge at x 20.5, one far away.
    const float xs[] = {22.0f, 20.4f, 30.0f, 23.0f};
    // The last argument, a cooldown of 1, makes each Fire call spawn a shot. Height 50 is far
    // above the enemy and must not matter.
    for (float x : xs) playerShots.Fire(Vector3(x, 50.0f, 20.0f), Vector3(0.2f, 0.1f, 0.4f), 0.0f, 0.2f, 1);
    enemy.hp = 1.0f;
    EXPECT_TRUE(checker.PlayerShotsHitEnemy());
    // The second hit is refused by the enemy but the shot goes all the same.
    EXPECT_EQ(enemy.GetHp(), 0.0f);
    ASSERT_EQ(Count(playerShots), 2);
    // The survivors keep their order, and last must move back to the shot at 30 because the tail
    // was removed.
    EXPECT_EQ(playerShots.first->position.x, 20.4f);
    EXPECT_EQ(playerShots.last->position.x, 30.0f);
}

TEST_F(CollisionTest, EnemyShotsHitThePlayerAtAnyHeight)
{
    player.position = Vector3(40.0f, 0.0f, 40.0f);
    // Small shot boxes 1 x 1: touching at x 41 is no hit.
    enemyShots.Fire(Vector3(40.2f, 99.0f, 40.0f), Vector3(1, 1, 1), 0, 0, 1);
    enemyShots.Fire(Vector3(41.0f, 0.0f, 40.0f), Vector3(1, 1, 1), 0, 0, 1);
    enemyShots.Fire(Vector3(40.0f, 0.0f, 39.0f), Vector3(1, 1, 1), 0, 0, 1);
    EXPECT_TRUE(checker.EnemyShotsHitPlayer());
    // Two hits at 10 points each: 140 - 20 = 120. The third shot's box starts at x 40.5, just
    // where the player's ends.
    EXPECT_EQ(player.hp, 120);
    ASSERT_EQ(Count(enemyShots), 1);
    EXPECT_EQ(enemyShots.first->position.x, 41.0f);
}

TEST_F(CollisionTest, BigShotsDealTwentyWithoutALowerLimit)
{
    player.position = Vector3(40.0f, 0.0f, 40.0f);
    player.hp = 5;
    // The first shot's box starts at x 40.4 and overlaps the player's by 0.1; the second starts at
    // 40.5 and only touches.
    enemyBigShots.Fire(Vector3(41.4f, 0.0f, 41.6f), Vector3(2, 2, 2), 0, 0, 1);
    enemyBigShots.Fire(Vector3(41.5f, 0.0f, 40.0f), Vector3(2, 2, 2), 0, 0, 1);
    EXPECT_TRUE(checker.BigShotsHitPlayer());
    EXPECT_EQ(player.hp, -15);
    ASSERT_EQ(Count(enemyBigShots), 1);
    EXPECT_EQ(enemyBigShots.first->position.x, 41.5f);
}

TEST_F(CollisionTest, EmptyListsDoNothing)
{
    EXPECT_TRUE(checker.PlayerShotsHitEnemy());
    EXPECT_TRUE(checker.EnemyShotsHitPlayer());
    EXPECT_TRUE(checker.BigShotsHitPlayer());
    EXPECT_EQ(player.hp, 140);
    EXPECT_EQ(enemy.GetHp(), 140.0f);
}

}  // namespace
