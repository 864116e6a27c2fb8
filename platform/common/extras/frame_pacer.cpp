#include "extras/frame_pacer.h"

namespace platform::d3d9 {

int64_t FramePacer::Deadline(int64_t index) const
{
    return anchor_ + index * kSecondNs / limit_;
}

void FramePacer::SetLimit(unsigned framesPerSecond)
{
    if (framesPerSecond > kMaxLimit)
        framesPerSecond = kMaxLimit;
    if (framesPerSecond == limit_)
        return;
    if (started_ && limit_ != 0 && framesPerSecond != 0) {
        anchor_ = Deadline(index_);
        index_ = 0;
    } else {
        started_ = false;
    }
    limit_ = framesPerSecond;
}

void FramePacer::Wait()
{
    if (limit_ == 0)
        return;
    const int64_t now = clock_->Now();
    if (!started_) {
        started_ = true;
        anchor_ = now;
        index_ = 0;
        return;
    }
    const int64_t period = kSecondNs / limit_;
    const int64_t due = Deadline(index_ + 1);
    if (now - due > period) {
        anchor_ = now;
        index_ = 0;
        ++rebases_;
        return;
    }
    // A whole second of frames moves the anchor by exactly one second, which
    // keeps index * kSecondNs far from overflowing.
    if (++index_ == int64_t(limit_)) {
        anchor_ += kSecondNs;
        index_ = 0;
    }
    if (now >= due)
        return;
    if (due - now > kSpinNs)
        clock_->SleepUntil(due - kSpinNs);
    while (clock_->Now() < due) clock_->Relax();
}

}  // namespace platform::d3d9
