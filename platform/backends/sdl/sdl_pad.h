// Game controllers for DirectInput over SDL: found through SDL's controller
// database when they are plugged in, also during play, and read at each
// device read (dinput8/pad.h folds them into the keyboard and the mouse).
#pragma once

#include <SDL.h>

namespace platform::sdl {

// Starts SDL's game controller subsystem unless VALDRUNE_PAD is 0; one warning
// line when it cannot start, and the game goes on without controllers. With
// VALDRUNE_TEST_PAD set, also attaches the test controller
// (sdl_test_pad.h). Called once the video subsystem runs.
void StartControllers();
// Controllers plugged in and out, and Back sending Escape's key messages to
// the foreground window. Other events are left alone.
void TranslateControllerEvent(const SDL_Event& event);

}  // namespace platform::sdl
