// The Direct3D object and devices the program gets on Windows: they hand
// every call to the system's objects and add what the platform adds on
// Linux (d3d9/presentation.h): Present holds frames to the frame limit and
// counts them for the statistics, and the device's presentation interval
// follows the vertical-sync setting at creation and reset. Demos are
// recorded and played as on Linux (demo/demo_session.h): the first
// CreateDevice starts the session, the draws the system's device takes add
// to the frame's digest and each presented frame ends one.
//
// Each stand-in holds one reference on the system object it stands for and
// releases it when its own count reaches zero. It answers QueryInterface for
// IUnknown and its own interface with itself, and for nothing else. A device
// answers GetDirect3D with the stand-in that created it. What the system's
// objects hand out (surfaces, textures, swap chains) is theirs, unwrapped:
// their GetDevice gives the system's device, and a swap chain's own Present
// is not held.
#pragma once

#include <d3d9.h>

namespace platform::windows {

// A stand-in for `real`, taking over the caller's reference on it; null, with
// `real` released, when there is no memory for it.
IDirect3D9* WrapDirect3D(IDirect3D9* real);

}  // namespace platform::windows
