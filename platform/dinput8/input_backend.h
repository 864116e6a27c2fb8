// What the DirectInput module needs from the windowing backend, which
// implements these; the module keeps every piece of device state itself.
#pragma once

#include <windows.h>

namespace platform::dinput8 {

// Turns pending backend events into input state and window messages, so that a
// read reflects the present. Does nothing before any window exists.
void PumpInputEvents();
// Exclusive use of the mouse: relative motion with the cursor hidden while
// `captured`, the normal cursor otherwise.
void SetMouseCaptured(HWND window, bool captured);

}  // namespace platform::dinput8
