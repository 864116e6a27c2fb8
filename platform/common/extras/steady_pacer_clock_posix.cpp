// The pacer's clock on Linux: CLOCK_MONOTONIC, sleeping with clock_nanosleep.
// In a browser (the web build) the sleeps hand the page back to the browser
// instead (the game's loop runs under asyncify), so that a frame limit waits
// without holding the page.
#include "extras/frame_pacer.h"

#include <cerrno>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform::d3d9 {
int64_t SteadyPacerClock::Now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * kSecondNs + ts.tv_nsec;
}

void SteadyPacerClock::SleepUntil(int64_t deadline)
{
#ifdef __EMSCRIPTEN__
    // Whole milliseconds, which is what the browser's timers count; the
    // pacer spins the rest.
    const int64_t left = deadline - Now();
    if (left >= 1000000)
        emscripten_sleep(unsigned(left / 1000000));
#else
    timespec ts{};
    ts.tv_sec = time_t(deadline / kSecondNs);
    ts.tv_nsec = long(deadline % kSecondNs);
    // An absolute deadline, so a signal's interruption resumes with what is left.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
#endif
}

void SteadyPacerClock::Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace platform::d3d9
