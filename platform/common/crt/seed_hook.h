// A hook on the seed of the C runtime's generator (crt/rand.cpp), through
// which a program can note the seed the game chose or put another in its
// place, for instance to record a game and to replay it.
#pragma once

namespace platform::crt {

// Given the seed srand was called with, returns the seed to use.
using SeedHook = unsigned (*)(unsigned seed);

// With a hook set, srand(x) seeds the calling thread's generator with
// hook(x) instead of x; nullptr removes the hook. The hook is shared by all
// threads and is called on the thread that calls srand.
void SetSeedHook(SeedHook hook);

}  // namespace platform::crt
