// GL contexts on SDL's windows, for the renderers of gl/ (gl/gl_surface.h).
// Includes no SDL header: the place that chooses a device's renderer
// includes it.
#pragma once

#include "gl/gl_surface.h"

#include <windows.h>

#include <memory>
#include <string>

namespace platform::sdl {

enum class SurfaceStatus {
    kMade,
    kNoSuchWindow,  // the handle names no live window
    kUnavailable,   // no display; or, said in `reason`, a window not made for OpenGL or no context
    kOutOfMemory,
};

// A double-buffered context of `request` on the window behind `window`, made
// by CreateWindowExA; or, when `window` is null, on a hidden window of the
// surface's own, which starts SDL's video when it is not running yet. Why a
// surface is unavailable goes into `reason`.
SurfaceStatus CreateGlSurface(HWND window, const gl::ContextRequest& request, std::unique_ptr<gl::Surface>* out,
                              std::string& reason);

}  // namespace platform::sdl
