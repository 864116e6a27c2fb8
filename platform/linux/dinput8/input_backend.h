// What the DirectInput module needs from the windowing backend, which
// implements these; the module keeps every piece of device state itself.
#pragma once

#include <windows.h>

#include <vector>

namespace platform::dinput8 {

// Turns pending backend events into input state and window messages, so that a
// read reflects the present. Does nothing before any window exists.
void PumpInputEvents();
// Exclusive use of the mouse: relative motion with the cursor hidden while
// `captured`, the normal cursor otherwise.
void SetMouseCaptured(HWND window, bool captured);

// One game controller as it is held now, in the controller's own ranges:
// sticks from -32768 to 32767 (x to the right, y towards the player), the
// trigger from 0 to 32767.
struct PadReading {
    int leftX = 0;
    int leftY = 0;
    int rightX = 0;
    int rightTrigger = 0;
    bool south = false;
    bool back = false;
};
// Every controller plugged in now, as of the last pump; none while
// controllers are off or before any window exists.
std::vector<PadReading> ReadPads();

}  // namespace platform::dinput8
