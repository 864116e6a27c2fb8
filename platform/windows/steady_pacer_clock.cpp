// The pacer's clock on Windows: the performance counter, sleeping on a
// waitable timer, a high-resolution one where Windows has them (Windows 10
// version 1803 on); an older timer may wake a scheduler tick late, which the
// pacer makes up on the next frames.
#include "d3d9/frame_pacer.h"

#include <windows.h>

namespace platform::d3d9 {
namespace {

// Not in every SDK's headers; the published value.
constexpr DWORD kHighResolutionTimer = 0x00000002;

int64_t CounterFrequency()
{
    static const int64_t frequency = [] {
        LARGE_INTEGER f{};
        QueryPerformanceFrequency(&f);
        return int64_t(f.QuadPart);
    }();
    return frequency;
}

HANDLE Timer()
{
    static const HANDLE timer = [] {
        HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, kHighResolutionTimer, TIMER_ALL_ACCESS);
        return t ? t : CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }();
    return timer;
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
    const int64_t left = deadline - Now();
    if (left <= 0)
        return;
    const HANDLE timer = Timer();
    LARGE_INTEGER due{};
    due.QuadPart = -(left / 100);  // relative, in units of 100 ns
    if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
        WaitForSingleObject(timer, INFINITE);
    else
        Sleep(DWORD(left / 1000000));
}

void SteadyPacerClock::Relax()
{
    YieldProcessor();
}

}  // namespace platform::d3d9
