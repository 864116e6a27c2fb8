// The keyboard and mouse side of the SDL backend for DirectInput.
#pragma once

#include <windows.h>

#include <SDL.h>

namespace platform::sdl {

// The DirectInput key code of a physical key: its PC set-1 scan code, plus
// 0x80 for the E0-extended keys; 0 when DirectInput has none.
BYTE DikFromScancode(SDL_Scancode scancode);
// DirectInput's button index for an SDL mouse button, or -1.
int DirectInputButton(Uint8 sdlButton);

}  // namespace platform::sdl
