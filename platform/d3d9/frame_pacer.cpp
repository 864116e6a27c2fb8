#include "d3d9/frame_pacer.h"

#include <cerrno>
#include <ctime>

namespace platform::d3d9 {
namespace {

constexpr int64_t kSecondNs = 1000000000;

}  // namespace

int64_t SteadyPacerClock::Now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * kSecondNs + ts.tv_nsec;
}

void SteadyPacerClock::SleepUntil(int64_t deadline)
{
    timespec ts{};
    ts.tv_sec = time_t(deadline / kSecondNs);
    ts.tv_nsec = long(deadline % kSecondNs);
    // An absolute deadline, so a signal's interruption resumes with what is left.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void SteadyPacerClock::Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Multiplying before dividing keeps rounding from adding up: at 60 per second frame 1 is due after
// 16666666 ns, yet frame 60 after exactly one second.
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
        // Must run before limit_ changes, as Deadline divides by the old limit.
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
