// The renderer of Direct3D devices on OpenGL 2.1's fixed-function pipeline,
// for the place that chooses a device's renderer. Includes no OpenGL header.
#pragma once

#include "d3d9/renderer.h"
#include "gl/gl_surface.h"

#include <windows.h>

#include <memory>

namespace platform::gl {

// The context the renderer needs from the window system.
inline constexpr ContextRequest kDeviceRendererContext{2, 1, ContextProfile::kCompatibility};

// A renderer drawing onto `surface`, which it keeps (and destroys when it
// fails). D3DERR_NOTAVAILABLE when the context lacks what the renderer uses
// (said in a log line), or is a software rasteriser and `acceptSoftware` is
// false; E_OUTOFMEMORY.
HRESULT CreateDeviceRenderer(std::unique_ptr<Surface> surface, bool acceptSoftware,
                             std::unique_ptr<platform::d3d9::Renderer>* out);

}  // namespace platform::gl
