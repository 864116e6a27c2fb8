// Factory of the OpenGL renderer behind HAL and REF devices (gl_renderer.cpp,
// gl_pipeline.cpp). Declared without GL or SDL types so the device code can
// create one.
#pragma once

#include "d3d9/renderer.h"

#include <memory>

struct SDL_Window;

namespace platform::gl {

// A GL context on `window`, or on a hidden window of its own when `window` is
// null (the frames then stay in the back buffer). D3DERR_NOTAVAILABLE when no
// context can be made, the context lacks what we use, or it is a software
// rasteriser and `acceptSoftware` is false.
HRESULT CreateRenderer(SDL_Window* window, bool acceptSoftware, std::unique_ptr<d3d9::Renderer>* out);

}  // namespace platform::gl
