// Stand-in for the Win32 layer's window registry, until that layer is merged.
// A handle is taken to be an SDL window id, so tests and benchmarks can hand an
// SDL window of their own to the device.
#include "sdl2gl/sdl_window.h"

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

bool EnsureVideo()
{
    static const bool ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return ready;
}

SDL_Window* WindowFromHandle(HWND window)
{
    if (!window || !EnsureVideo())
        return nullptr;
    return SDL_GetWindowFromID(static_cast<Uint32>(reinterpret_cast<std::uintptr_t>(window)));
}

}  // namespace platform::sdl
