// rand and srand as the Windows C runtime defines them, so that a seed gives
// the same terrain and the same enemy patterns on both builds: a linear
// congruential generator on a 32-bit state, state = state * 214013 + 2531011,
// of which rand returns bits 16 to 30 (0 to 32767). The generator is per
// thread, as there; a thread that never called srand starts from state 1.
//
// The C library's header still says RAND_MAX is 2147483647; the game only
// takes rand() % 32 and rand() % 5, which do not read it.
#include "crt/c_library.h"
#include "crt/seed_hook.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

thread_local uint32_t state = 1;
std::atomic<platform::crt::SeedHook> seedHook{nullptr};

}  // namespace

void platform::crt::SetSeedHook(SeedHook hook)
{
    seedHook.store(hook);
}

extern "C" void srand(unsigned seed) CRT_NOEXCEPT
{
    const platform::crt::SeedHook hook = seedHook.load();
    state = hook ? hook(seed) : seed;
}

extern "C" int rand() CRT_NOEXCEPT
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}
