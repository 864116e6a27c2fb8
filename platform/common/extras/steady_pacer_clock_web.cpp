// The pacer's clock in a browser: the page's monotonic clock, and sleeps that
// hand the page back to the browser (the game's loop runs under asyncify), so
// that a frame limit waits without holding the page.
#include "extras/frame_pacer.h"

#include <emscripten.h>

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
    // Whole milliseconds, which is what the browser's timers count; the
    // pacer spins the rest.
    const int64_t left = deadline - Now();
    if (left >= 1000000)
        emscripten_sleep(unsigned(left / 1000000));
}

void SteadyPacerClock::Relax() {}

}  // namespace platform::d3d9
