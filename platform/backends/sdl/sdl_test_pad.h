// A virtual game controller inside the process, for the end-to-end tests,
// driven by lines read from a file or a FIFO as they arrive:
//   VALDRUNE_TEST_PAD=PATH
// Each line is "NAME VALUE": NAME an axis or a button by SDL's controller
// names (leftx, lefty, rightx, righttrigger, a, back, ...), VALUE from -32768
// to 32767 for a stick, 0 to 32767 for a trigger, 0 or 1 for a button; "unplug" and "plug" take the
// controller away and bring it back. Unset or empty: nothing is attached and
// nothing is read.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// One of SDL's virtual joysticks with a game controller's axes and buttons,
// which SDL's database maps in its own order, opened and at rest; null, with
// SDL's error, when that fails. The platform's input tests use it too.
SDL_Joystick* AttachVirtualController(const char* name);
// Closes it and takes it away; SDL reports it unplugged.
void DetachVirtualController(SDL_Joystick* joystick);
// Moves an axis to `value` as the controller reports it: a stick from -32768
// to 32767, a trigger from 0 to 32767.
void SetVirtualAxis(SDL_Joystick* joystick, SDL_GameControllerAxis axis, int value);

// Attaches the controller and opens PATH without blocking; one warning line
// when that fails. Does nothing when the setting is unset.
void StartTestController();
// Applies the lines that arrived since the last call; SDL's next pump
// reports the changes as a real controller's.
void PollTestController();

}  // namespace platform::sdl
