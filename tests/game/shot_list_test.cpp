#include "actors/shot_list.h"

#include "math/angle.h"
#include "recording_device/recording_device.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::RecordingDevice;

const Vector3 kSize(1.0f, 1.0f, 1.0f);

// x serves as the shot's identity in later checks, while y and z stay fixed. A cooldown of 1 makes
// each call spawn, provided the counter starts at zero.
void Fire(ShotList& list, float x, int cooldown = 1, float heading = 0.0f, float speed = 0.1f)
{
    list.Fire(Vector3(x, 2.0f, 30.0f), kSize, heading, speed, cooldown);
}

int Count(const ShotList& list)
{
    int n = 0;
    for (const Shot* s = list.first; s; s = s->next) ++n;
    return n;
}

// Walks both ways and checks the links mirror each other; returns the x of
// each shot in order.
std::vector<float> Xs(const ShotList& list)
{
    std::vector<float> xs;
    const Shot* previous = nullptr;
    for (const Shot* s = list.first; s; s = s->next) {
        EXPECT_EQ(s->prev, previous);
        xs.push_back(s->position.x);
        previous = s;
    }
    // For an empty list previous is still null, so last has to be null as well.
    EXPECT_EQ(list.last, previous);
    return xs;
}

// With a cooldown of 50, calls 50, 100 and 150 spawn. Zero and negative cooldowns behave like 1,
// because the first count already reaches them.
TEST(ShotListTest, CooldownCountsCallsPerSpawn)
{
    const struct {
        int cooldown;
        int calls;
        std::vector<int> spawnCalls;
    } cases[] = {
        {50, 150, {50, 100, 150}},
        {1, 3, {1, 2, 3}},
        {0, 3, {1, 2, 3}},
        {-5, 2, {1, 2}},
    };
    for (const auto& c : cases) {
        ShotList list;
        std::vector<int> spawned;
        for (int call = 1; call <= c.calls; ++call) {
            // Fire's effect is seen through the list length, so a spawn is recognised by the count
            // growing across the call.
            const int before = Count(list);
            Fire(list, 10.0f, c.cooldown);
            if (Count(list) > before)
                spawned.push_back(call);
        }
        EXPECT_EQ(spawned, c.spawnCalls) << "cooldown " << c.cooldown;
    }
}

TEST(ShotListTest, CountIsKeptThroughAPauseAndSharedByCallers)
{
    ShotList list;
    for (int i = 0; i < 30; ++i) Fire(list, 10.0f, 50);
    EXPECT_EQ(list.cooldownCounter, 30.0f);
    // Counts 31 to 49, one short of the cooldown; the next call makes 50 and spawns.
    for (int i = 1; i < 20; ++i) Fire(list, 10.0f, 50);
    EXPECT_EQ(Count(list), 0);
    Fire(list, 10.0f, 50);
    EXPECT_EQ(Count(list), 1) << "the 20th call after the pause spawns";

    // A caller with a longer cooldown continues the same count.
    ShotList shared;
    // 48 calls stay below 70, and 151 more bring the counter to 199, still below 200. The limit
    // belongs to the call, the count to the list, so changing the cooldown does not restart it.
    for (int i = 0; i < 48; ++i) Fire(shared, 10.0f, 70);
    for (int i = 1; i < 152; ++i) Fire(shared, 10.0f, 200);
    EXPECT_EQ(Count(shared), 0);
    Fire(shared, 10.0f, 200);
    EXPECT_EQ(Count(shared), 1);
}

TEST(ShotListTest, FireSetsTheShotFromItsArguments)
{
    ShotList list;
    list.Fire(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.2f, 0.1f, 0.4f), 45.0f, 0.25f, 1);
    ASSERT_NE(list.first, nullptr);
    EXPECT_EQ(list.first, list.last);
    EXPECT_EQ(list.first->position, Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(list.first->size, Vector3(0.2f, 0.1f, 0.4f));
    EXPECT_EQ(list.first->heading, 45.0f);
    EXPECT_EQ(list.first->speed, 0.25f);
    EXPECT_EQ(list.cooldownCounter, 0.0f);
}

// Remove returns the shot that followed the removed one, or null at the tail, which lets a caller
// keep walking while it deletes. Taking 2 out of 1, 2, 3, 4 returns 3; taking out 1 then returns 3
// again, now as the new head.
TEST(ShotListTest, RemoveUnlinksFirstMiddleLastAndOnly)
{
    ShotList list;
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) Fire(list, x);
    Shot* second = list.first->next;
    EXPECT_EQ(list.Remove(second), list.first->next);
    EXPECT_EQ(Xs(list), (std::vector<float>{1, 3, 4}));
    EXPECT_EQ(list.Remove(list.first)->position.x, 3.0f);
    EXPECT_EQ(list.first->prev, nullptr);
    EXPECT_EQ(Xs(list), (std::vector<float>{3, 4}));
    EXPECT_EQ(list.Remove(list.last), nullptr);
    // The new tail must not keep a link to the removed shot, or a forward walk would run into it.
    EXPECT_EQ(list.last->next, nullptr);
    EXPECT_EQ(Xs(list), (std::vector<float>{3}));
    EXPECT_EQ(list.Remove(list.first), nullptr);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
}

TEST(ShotListTest, UpdateOnAnEmptyListMakesNoCalls)
{
    RecordingDevice device;
    ShotList list;
    list.UpdateAndDraw(&device, -1.0f);
    EXPECT_TRUE(device.Calls().empty());
}

TEST(ShotListTest, MovesDrawsOldestFirstAndDropsShotsLeavingTheField)
{
    RecordingDevice device;
    ShotList list;
    // Heading 270 with zSign -1 flies toward +x.
    Fire(list, 63.9f, 1, 270.0f, 0.2f);
    Fire(list, 30.0f, 1, 270.0f, 0.2f);
    // At heading 270 each shot gains 0.2 in x: 63.9 becomes 64.1, which is past the bound, and
    // 30.0 becomes 30.2, which stays.
    list.UpdateAndDraw(&device, -1.0f);
    const auto transforms = device.CallsNamed("SetTransform");
    ASSERT_EQ(transforms.size(), 2u);
    EXPECT_EQ(transforms[0].args[0], D3DTS_WORLD);
    EXPECT_NEAR(transforms[0].matrix._41, 64.1f, 1e-4f) << "drawn once outside the field";
    EXPECT_NEAR(transforms[1].matrix._41, 30.2f, 1e-4f);
    EXPECT_EQ(transforms[1].matrix._42, 2.0f);
    // Removing the head during the pass must not skip its successor: the second shot was drawn in
    // the same call and is now the one left.
    EXPECT_EQ(Count(list), 1);
    EXPECT_NEAR(list.first->position.x, 30.2f, 1e-4f);
}

TEST(ShotListTest, ShotsOnABoundAreDrawnOnceAndRemoved)
{
    // Speed is zero, so each shot stays exactly on its bound. Being removed there shows that the
    // bounds themselves count as outside.
    const Vector3 starts[] = {{0.0f, 1, 30}, {64.0f, 1, 30}, {30, 1, 0.0f}, {30, 1, 64.0f}};
    for (const Vector3& start : starts) {
        RecordingDevice device;
        ShotList list;
        // Heading 90 moves along x only, so a start on a z bound stays on it.
        list.Fire(start, kSize, 90.0f, 0.0f, 1);
        list.UpdateAndDraw(&device, -1.0f);
        EXPECT_EQ(device.Count("SetTransform"), 1u);
        EXPECT_EQ(list.first, nullptr);
    }
}

TEST(ShotListTest, ZSignMinusOneFliesWhereThePlayerWalks)
{
    RecordingDevice device;
    ShotList list;
    // One unit at heading 0 takes z from 30 to 29, the same direction as the player's forward step
    // at that heading.
    Fire(list, 30.0f, 1, 0.0f, 1.0f);
    list.UpdateAndDraw(&device, -1.0f);
    // Heading 0: toward -z.
    EXPECT_NEAR(list.first->position.x, 30.0f, 1e-5f);
    EXPECT_NEAR(list.first->position.z, 29.0f, 1e-5f);
}

}  // namespace
