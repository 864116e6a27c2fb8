// A look at each frame the system's device presents, for the tools that
// check what the game draws (tools/programs/framegrab). The game sets none.
#pragma once

#include <d3d9.h>

namespace platform::windows {

// Called at each Present of a device, before the frame is held to the limit
// and presented, on the presenting thread: with the system's device, whose
// back buffer holds the finished frame, and the number of the frame (1 for
// the first Present of the process).
using PresentHook = void (*)(IDirect3DDevice9* device, unsigned long long frame);

// Sets the hook; nullptr removes it.
void SetPresentHook(PresentHook hook);

}  // namespace platform::windows
