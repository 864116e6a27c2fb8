// The pacer's clock on Windows: the performance counter, sleeping with Sleep
// at a timer resolution of 1 ms (timeBeginPeriod, for the whole process), in
// whole milliseconds. What is left below a millisecond the pacer spins.
//
// Not a waitable timer: under Wine its waits go through the Wine server, and
// while the game drew they woke up to 55 ms late (Sleep: up to 6 ms), which
// the pacer cannot make up at 20 frames per second.
#include "extras/frame_pacer.h"

#include <windows.h>

#include <timeapi.h>

namespace platform::d3d9 {
namespace {

int64_t CounterFrequency()
{
    static const int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return int64_t(f.QuadPart);
    }();
    return frequency;
}

}  // namespace

int64_t SteadyPacerClock::Now()
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const int64_t frequency = CounterFrequency();
    // In two parts, so that the product never overflows.
    return counter.QuadPart / frequency * kSecondNs + counter.QuadPart % frequency * kSecondNs / frequency;
}

void SteadyPacerClock::SleepUntil(int64_t deadline)
{
    // Once for the process; Windows ends it with the process.
    static const MMRESULT resolution = timeBeginPeriod(1);
    (void)resolution;
    const int64_t left = deadline - Now();
    if (left >= 1000000)
        Sleep(DWORD(left / 1000000));
}

void SteadyPacerClock::Relax()
{
    YieldProcessor();
}

}  // namespace platform::d3d9
