#include "extras/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::d3d9 {

int FrameStats::BucketOf(int64_t intervalNs)
{
    if (intervalNs < 1000)
        return 0;
    const double step = std::log(double(intervalNs) / 1000.0) / std::log(1.01);
    return int(std::min(double(kBuckets - 1), 1.0 + step));
}

void FrameStats::Record(int64_t shownNs)
{
    if (!started_) {
        started_ = true;
        last_ = shownNs;
        return;
    }
    // A clock that steps back counts as no time at all.
    const int64_t interval = std::max<int64_t>(0, shownNs - last_);
    last_ = shownNs;
    ++frames_;
    totalNs_ += interval;
    worstNs_ = std::max(worstNs_, interval);
    const int bucket = BucketOf(interval);
    ++counts_[bucket];
    sums_[bucket] += interval;
}

FrameSummary FrameStats::Summary() const
{
    FrameSummary s;
    s.frames = frames_;
    s.seconds = double(totalNs_) / 1e9;
    s.worstMs = double(worstNs_) / 1e6;
    if (frames_ == 0)
        return s;
    if (totalNs_ > 0)
        s.meanFps = double(frames_) / s.seconds;
    // The slowest 1 %, at least one interval, from the longest bucket down;
    // the bucket the cut falls in gives its mean for each interval taken.
    const uint64_t wanted = (frames_ + 99) / 100;
    uint64_t taken = 0;
    double slowNs = 0;
    for (int b = kBuckets - 1; b >= 0 && taken < wanted; --b) {
        if (counts_[b] == 0)
            continue;
        const uint64_t take = std::min(counts_[b], wanted - taken);
        slowNs += take == counts_[b] ? double(sums_[b]) : double(sums_[b]) * double(take) / double(counts_[b]);
        taken += take;
    }
    if (slowNs > 0)
        s.lowFps = double(taken) / (slowNs / 1e9);
    return s;
}

int FrameStats::Format(char* out, size_t size) const
{
    const FrameSummary s = Summary();
    return std::snprintf(out, size, "frames: %llu in %.2f s, mean %.1f fps, 1%% low %.1f fps, worst %.1f ms",
                         static_cast<unsigned long long>(s.frames), s.seconds, s.meanFps, s.lowFps, s.worstMs);
}

}  // namespace platform::d3d9
