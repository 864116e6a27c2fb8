// Holds presented frames to at most N per second. Each deadline is the
// previous one plus 1/N, so a frame shown late is made up by the next ones
// and the mean rate stays N; a frame more than one period late starts a new
// series from its own time instead of a burst of catch-up frames.
#pragma once

#include <cstdint>
#include <type_traits>

namespace platform::d3d9 {

inline constexpr int64_t kSecondNs = 1000000000;

// Monotonic time in nanoseconds; injected so the pacing can be tested without
// waiting.
class PacerClock {
public:
    virtual int64_t Now() = 0;
    // Returns at `deadline` or somewhat later, or less than a millisecond
    // before it where the system sleeps in whole milliseconds; the pacer
    // spins up to the frame's due time in any case.
    virtual void SleepUntil(int64_t deadline) = 0;
    // One step of the busy wait before a deadline.
    virtual void Relax() = 0;

protected:
    ~PacerClock() = default;
};

// The system's monotonic clock. Its one definition per system sits in a file
// of its own: d3d9/steady_pacer_clock.cpp on Linux (CLOCK_MONOTONIC,
// clock_nanosleep), windows/steady_pacer_clock.cpp on Windows (the
// performance counter, Sleep).
class SteadyPacerClock final : public PacerClock {
public:
    int64_t Now() override;
    void SleepUntil(int64_t deadline) override;
    void Relax() override;
};

class FramePacer {
public:
    // The last part of a wait is spun rather than slept: waking from a sleep
    // can be late by tens of microseconds or more.
    static constexpr int64_t kSpinNs = 500000;
    static constexpr unsigned kMaxLimit = 1000;

    explicit FramePacer(PacerClock& clock) : clock_(&clock) {}

    // Frames per second, at most kMaxLimit; 0 lets every frame through at once.
    // A new limit paces the next frame from the last deadline.
    void SetLimit(unsigned framesPerSecond);
    unsigned Limit() const { return limit_; }

    // Returns when the frame about to be shown is due: at once for the first
    // frame, when uncapped, or when the frame is late.
    void Wait();

    // How many times a frame more than one period late restarted the series.
    uint64_t Rebases() const { return rebases_; }

private:
    // Deadline of the `index`-th frame after the anchor, exact for any limit.
    int64_t Deadline(int64_t index) const;

    PacerClock* clock_;
    unsigned limit_ = 0;
    bool started_ = false;
    int64_t anchor_ = 0;  // deadline of frame 0 of the current series
    int64_t index_ = 0;   // frames shown since the anchor, below limit_
    uint64_t rebases_ = 0;
};

// Kept in static storage by the presentation path and used at exit.
static_assert(std::is_trivially_destructible_v<FramePacer>);

}  // namespace platform::d3d9
