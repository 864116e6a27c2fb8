// Frame statistics of the presentation: how many frames, over how long, the
// mean rate, the rate of the slowest 1 % of frame intervals and the longest
// interval. Fixed storage, so recording a frame never allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform::d3d9 {

struct FrameSummary {
    uint64_t frames = 0;  // intervals between shown frames
    double seconds = 0;
    double meanFps = 0;
    double lowFps = 0;  // frames per second over the slowest 1 % of intervals
    double worstMs = 0;
};

class FrameStats {
public:
    // Intervals fall in buckets 1 % wide from 1 µs up, the last one holding
    // everything from about 100 s on; each bucket keeps the exact sum of its
    // intervals, so only the one bucket split by the 1 % cut is estimated.
    static constexpr int kBuckets = 1860;

    // The time a frame was shown, in nanoseconds of a monotonic clock. The
    // first call starts the clock; each later one ends a frame interval.
    void Record(int64_t shownNs);

    FrameSummary Summary() const;

    // "frames: N in S.SS s, mean F.F fps, 1% low L.L fps, worst W.W ms",
    // without a newline, cut to `size`; the length it would have.
    int Format(char* out, size_t size) const;

private:
    static int BucketOf(int64_t intervalNs);

    bool started_ = false;
    int64_t last_ = 0;
    uint64_t frames_ = 0;
    int64_t totalNs_ = 0;
    int64_t worstNs_ = 0;
    uint64_t counts_[kBuckets] = {};
    int64_t sums_[kBuckets] = {};
};

static_assert(std::is_trivially_destructible_v<FrameStats>);

}  // namespace platform::d3d9
