// The frame-rate limit on a simulated clock: steady frames, late frames, a
// long stall and a change of limit, each measured as the times frames are shown.
#include "extras/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int64_t kSecond = 1000000000;
constexpr int64_t kSpinStep = 10000;

class FakeClock final : public platform::d3d9::PacerClock {
public:
    int64_t now = 5 * kSecond;
    int64_t oversleep = 0;  // how late every sleep wakes
    int64_t spun = 0;       // time spent in busy waits
    int64_t spunMostInOneWait = 0;

    int64_t Now() override { return now; }
    void SleepUntil(int64_t deadline) override
    {
        if (deadline > now)
            now = deadline;
        now += oversleep;
        spunThisWait_ = 0;
    }
    void Relax() override
    {
        now += kSpinStep;
        spun += kSpinStep;
        spunThisWait_ += kSpinStep;
        spunMostInOneWait = std::max(spunMostInOneWait, spunThisWait_);
    }

private:
    int64_t spunThisWait_ = 0;
};

class FramePacerTest : public ::testing::Test {
protected:
    // Shows `count` frames that each take `work` to make; the times shown.
    std::vector<int64_t> Show(int count, int64_t work)
    {
        std::vector<int64_t> shown;
        for (int i = 0; i < count; ++i) {
            clock_.now += work;
            pacer_.Wait();
            shown.push_back(clock_.now);
        }
        return shown;
    }

    FakeClock clock_;
    platform::d3d9::FramePacer pacer_{clock_};
};

TEST_F(FramePacerTest, UncappedNeverWaits)
{
    const std::vector<int64_t> shown = Show(100, 1000);
    EXPECT_EQ(shown.back() - shown.front(), 99 * 1000);
}

// Ten seconds of frames made well within the period: every frame is shown at
// its deadline, the mean is exact, and the wait is slept but for its last
// fraction of a millisecond.
TEST_F(FramePacerTest, SteadyFramesKeepTheLimit)
{
    for (unsigned limit : {30u, 60u, 144u, 1000u}) {
        SCOPED_TRACE(limit);
        FakeClock clock;
        platform::d3d9::FramePacer pacer(clock);
        pacer.SetLimit(limit);
        const int frames = int(10 * limit) + 1;
        std::vector<int64_t> shown;
        for (int i = 0; i < frames; ++i) {
            clock.now += 300000;
            pacer.Wait();
            shown.push_back(clock.now);
        }
        for (int i = 1; i < frames; ++i) {
            const int64_t due = shown.front() + int64_t(i) * kSecond / limit;
            ASSERT_GE(shown[i], due) << "frame " << i;
            ASSERT_LT(shown[i], due + kSpinStep) << "frame " << i;
        }
        EXPECT_NEAR(double(shown.back() - shown.front()), 10.0 * kSecond, double(kSpinStep));
        EXPECT_LE(clock.spunMostInOneWait, platform::d3d9::FramePacer::kSpinNs + kSpinStep);
        EXPECT_EQ(pacer.Rebases(), 0u);
    }
}

// Frames late by less than a period, or woken late from every sleep, are made
// up by the following ones: the mean over ten seconds stays the limit.
TEST_F(FramePacerTest, LateFramesAreMadeUp)
{
    const int64_t period = kSecond / 60;
    const struct {
        const char* name;
        int64_t oversleep;
        int64_t slowWork;  // every tenth frame
    } cases[] = {
        {"every tenth frame slow", 0, period * 3 / 2},
        {"every sleep wakes 3 ms late", 3000000, 1000000},
        {"both", 3000000, period * 3 / 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        clock.oversleep = c.oversleep;
        platform::d3d9::FramePacer pacer(clock);
        pacer.SetLimit(60);
        std::vector<int64_t> shown;
        for (int i = 0; i <= 600; ++i) {
            clock.now += i % 10 == 9 ? c.slowWork : 1000000;
            pacer.Wait();
            shown.push_back(clock.now);
        }
        EXPECT_EQ(pacer.Rebases(), 0u);
        const double mean = 600.0 / (double(shown.back() - shown.front()) / kSecond);
        EXPECT_NEAR(mean, 60.0, 0.6);
        for (int i = 1; i <= 600; ++i)
            ASSERT_LE(shown[i] - (shown.front() + int64_t(i) * kSecond / 60), period) << "frame " << i;
    }
}

// After a stall of a second the pacing starts again from the late frame:
// the next frames come one period apart, not back to back.
TEST_F(FramePacerTest, LongStallStartsANewSeriesWithoutBurst)
{
    pacer_.SetLimit(60);
    const int64_t period = kSecond / 60;
    Show(10, 1000000);
    clock_.now += kSecond;
    const std::vector<int64_t> after = Show(20, 1000000);
    EXPECT_EQ(pacer_.Rebases(), 1u);
    for (size_t i = 1; i < after.size(); ++i) {
        ASSERT_GE(after[i] - after[i - 1], period - 1) << "frame " << i;
        ASSERT_LE(after[i] - after[i - 1], period + kSpinStep) << "frame " << i;
    }
}

TEST_F(FramePacerTest, ChangeOfLimitPacesFromTheLastDeadline)
{
    pacer_.SetLimit(60);
    const std::vector<int64_t> at60 = Show(61, 1000000);
    const int64_t lastDeadline = at60.front() + kSecond;
    EXPECT_NEAR(double(at60.back()), double(lastDeadline), double(kSpinStep));

    pacer_.SetLimit(30);
    const std::vector<int64_t> at30 = Show(30, 1000000);
    for (size_t i = 0; i < at30.size(); ++i) {
        const int64_t due = lastDeadline + int64_t(i + 1) * kSecond / 30;
        ASSERT_GE(at30[i], due) << "frame " << i;
        ASSERT_LT(at30[i], due + kSpinStep) << "frame " << i;
    }

    // Lifting the limit lets frames through at once; setting one again starts
    // pacing from the next frame.
    pacer_.SetLimit(0);
    const std::vector<int64_t> free = Show(10, 1000000);
    EXPECT_EQ(free.back() - free.front(), 9 * 1000000);
    pacer_.SetLimit(100);
    const std::vector<int64_t> at100 = Show(11, 1000000);
    EXPECT_NEAR(double(at100.back() - at100.front()), 0.1 * kSecond, double(kSpinStep));
    EXPECT_EQ(pacer_.Rebases(), 0u);
}

TEST_F(FramePacerTest, LimitIsHeldToTheMaximum)
{
    pacer_.SetLimit(50000);
    EXPECT_EQ(pacer_.Limit(), platform::d3d9::FramePacer::kMaxLimit);
}

}  // namespace
