// The state of the floating-point unit while the game plays. On Windows,
// Direct3D 9's CreateDevice sets the x87 precision control of the thread
// that creates the device (the game does not ask it to preserve it), and the
// runtime's sine and cosine reduce huge arguments with an x87 addition that
// the precision control rounds.
#pragma once

#include <cstdint>

namespace crtprobe {

// Windows: creates a window and a Direct3D 9 device on the calling thread as
// the game does (hardware vertex processing, then software, then the
// reference rasteriser); false, with the reason on stderr, if none could be
// made. Elsewhere it does nothing.
bool EnterPlayState();

// The x87 control word of the calling thread (0 where there is no x87).
uint16_t ControlWord();

// Sets the calling thread's x87 control word (nothing where there is none).
void SetControlWord(uint16_t word);

// Releases what EnterPlayState made.
void LeavePlayState();

}  // namespace crtprobe
