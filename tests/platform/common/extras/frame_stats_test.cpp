// The statistics line printed at exit, from known frame intervals.
#include "extras/frame_stats.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kMs = 1000000;

// Intervals as (count, length) runs, shown from an arbitrary start time.
std::string LineOf(const std::vector<std::pair<int, int64_t>>& runs)
{
    platform::d3d9::FrameStats stats;
    int64_t t = 123 * kMs;
    stats.Record(t);
    for (const auto& [count, length] : runs) {
        for (int i = 0; i < count; ++i) {
            t += length;
            stats.Record(t);
        }
    }
    char line[160];
    stats.Format(line, sizeof line);
    return line;
}

TEST(FrameStats, LineFromIntervals)
{
    const struct {
        const char* name;
        std::vector<std::pair<int, int64_t>> runs;
        const char* line;
    } cases[] = {
        {"no frame", {}, "frames: 0 in 0.00 s, mean 0.0 fps, 1% low 0.0 fps, worst 0.0 ms"},
        {"one frame", {{1, 20 * kMs}}, "frames: 1 in 0.02 s, mean 50.0 fps, 1% low 50.0 fps, worst 20.0 ms"},
        {"steady", {{600, kMs * 50 / 3}}, "frames: 600 in 10.00 s, mean 60.0 fps, 1% low 60.0 fps, worst 16.7 ms"},
        {"one slow of 100",
         {{99, 10 * kMs}, {1, 50 * kMs}},
         "frames: 100 in 1.04 s, mean 96.2 fps, 1% low 20.0 fps, worst 50.0 ms"},
        // The slowest ten of 1000: five of 40 ms and five of 20 ms.
        {"two slow kinds",
         {{5, 40 * kMs}, {990, 10 * kMs}, {5, 20 * kMs}},
         "frames: 1000 in 10.20 s, mean 98.0 fps, 1% low 33.3 fps, worst 40.0 ms"},
        // The cut falls among the 10 ms intervals: five of 30 ms and five of 10 ms.
        {"cut inside a run",
         {{995, 10 * kMs}, {5, 30 * kMs}},
         "frames: 1000 in 10.10 s, mean 99.0 fps, 1% low 50.0 fps, worst 30.0 ms"},
        // 1 % of 150 rounds up to two intervals.
        {"rounded up",
         {{148, 10 * kMs}, {2, 25 * kMs}},
         "frames: 150 in 1.53 s, mean 98.0 fps, 1% low 40.0 fps, worst 25.0 ms"},
        {"stall beyond the last bucket",
         {{99, 10 * kMs}, {1, 200000 * kMs}},
         "frames: 100 in 200.99 s, mean 0.5 fps, 1% low 0.0 fps, worst 200000.0 ms"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LineOf(c.runs), c.line) << c.name;
    }
}

// Intervals of every length within a run land in buckets 1 % wide, so the
// figure for a cut inside a bucket is off by under 1 %.
TEST(FrameStats, LowRateOfMixedIntervalsIsWithinOnePercent)
{
    platform::d3d9::FrameStats stats;
    int64_t t = 0;
    stats.Record(t);
    double slowest = 0;
    // 1000 intervals from 10.000 ms to 19.990 ms in 10 µs steps: the slowest
    // ten are 19.900 .. 19.990 ms.
    for (int i = 0; i < 1000; ++i) {
        const int64_t length = 10 * kMs + int64_t((i * 7) % 1000) * 10000;
        t += length;
        stats.Record(t);
    }
    for (int i = 990; i < 1000; ++i) slowest += (10 * kMs + int64_t(i) * 10000) / 1e9;
    const double expected = 10 / slowest;
    EXPECT_NEAR(stats.Summary().lowFps, expected, expected * 0.01);
    EXPECT_DOUBLE_EQ(stats.Summary().worstMs, 19.99);
}

TEST(FrameStats, ClockSteppingBackCountsAsNoTime)
{
    platform::d3d9::FrameStats stats;
    stats.Record(100 * kMs);
    stats.Record(90 * kMs);
    stats.Record(100 * kMs);
    const platform::d3d9::FrameSummary s = stats.Summary();
    EXPECT_EQ(s.frames, 2u);
    EXPECT_DOUBLE_EQ(s.seconds, 0.01);
}

}  // namespace
