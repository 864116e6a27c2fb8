// What the Direct3D module needs from the rendering backend: a renderer for
// HAL and REF devices. The backend (the one place that talks to SDL and
// OpenGL) implements this; the device keeps every piece of Direct3D state
// itself and hands the renderer only validated requests.
#pragma once

#include "d3d9/renderer.h"

#include <windows.h>

#include <memory>

namespace platform::d3d9 {

// A renderer presenting to `window`, a window made by CreateWindowExA, or,
// when `window` is null, one with a hidden window of its own whose frames stay
// in the back buffer. D3DERR_INVALIDCALL for a handle that names no live
// window; D3DERR_NOTAVAILABLE when no display can be opened, no context can be
// made, the context lacks what the renderer uses, or it is a software
// rasteriser and `acceptSoftware` is false.
HRESULT CreateRenderer(HWND window, bool acceptSoftware, std::unique_ptr<Renderer>* out);

}  // namespace platform::d3d9
