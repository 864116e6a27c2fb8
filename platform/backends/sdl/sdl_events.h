// SDL events turned into window messages and DirectInput state.
#pragma once

#include <windows.h>

#include <SDL.h>

namespace platform::sdl {

// Pumps SDL and translates every pending event. Does nothing before the video
// subsystem exists.
void PumpEvents();
// One event: window events and keys become messages for the window they
// belong to, keys and mouse input also update the DirectInput state.
void TranslateEvent(const SDL_Event& event);
// The Windows virtual-key code of a key (letters by their label, other keys by
// position), or 0 when Windows has none for it.
UINT VirtualKeyFromKeysym(const SDL_Keysym& key);

}  // namespace platform::sdl
