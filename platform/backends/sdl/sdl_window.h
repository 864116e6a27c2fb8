// The windows behind CreateWindowExA, for the OpenGL renderer of Direct3D
// devices, which makes its context on them.
#pragma once

#include <windows.h>

struct SDL_Window;

namespace platform::sdl {

// Initialises SDL's video subsystem once; false (with SDL_GetError set) when no
// display can be opened, which includes SDL falling back to its offscreen or
// dummy driver without SDL_VIDEODRIVER naming it.
bool EnsureVideo();
// The SDL window behind a window made by CreateWindowExA, or null for null/unknown/destroyed handles.
SDL_Window* WindowFromHandle(HWND window);

}  // namespace platform::sdl
