// The pacer's clock on Linux: CLOCK_MONOTONIC, sleeping with clock_nanosleep.
#include "extras/frame_pacer.h"

#include <cerrno>
#include <ctime>

namespace platform::d3d9 {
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

}  // namespace platform::d3d9
