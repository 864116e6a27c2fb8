// The SDL side of a window handle: what the device needs from the Win32 layer.
#pragma once

#include <windows.h>

struct SDL_Window;

namespace platform::sdl {

// Initialises SDL's video subsystem once; false when there is no display.
bool EnsureVideo();

// The SDL window behind a window handle; null for null or unknown handles.
SDL_Window* WindowFromHandle(HWND window);

}  // namespace platform::sdl
