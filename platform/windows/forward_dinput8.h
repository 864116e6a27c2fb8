// The DirectInput object and devices the program gets on Windows (through
// the ANSI interface, IID_IDirectInput8A, the one the game asks for): they
// hand every call to the system's, but for the devices' Acquire and
// GetDeviceState, which a demo records or answers (demo/demo_session.h);
// the system mouse is the demo's mouse, any other device its keyboard. The rules of forward_direct3d9.h hold:
// one reference on the system object, QueryInterface answering IUnknown and
// the stand-in's own interface only; effects and the devices that the
// enumeration callbacks see are the system's.
#pragma once

#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0800
#endif
#include <dinput.h>

namespace platform::windows {

// A stand-in for `real`, taking over the caller's reference on it; null, with
// `real` released, when there is no memory for it.
IDirectInput8A* WrapDirectInput(IDirectInput8A* real);

}  // namespace platform::windows
