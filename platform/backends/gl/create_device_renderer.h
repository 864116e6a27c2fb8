// The renderers of Direct3D devices on OpenGL, for the place that chooses a
// device's renderer. Includes no OpenGL header.
#pragma once

#include "d3d9/renderer.h"
#include "gl/gl_surface.h"

#include <windows.h>

#include <memory>
#include <string>

namespace platform::gl {

// How a renderer draws: GL 2.1's fixed-function pipeline, or shaders of our
// own generated from the device state on a GL 3.3 core or an ES 3.0 context.
enum class RendererPath {
    kCompat,
    kCore,
    kEs,
};

// The context a path needs from the window system.
ContextRequest ContextFor(RendererPath path);
// "compat", "core" or "es".
const char* PathName(RendererPath path);

// What became of an attempt to make a renderer.
struct RendererReport {
    // The context is a software rasteriser and software was not accepted.
    bool softwareRefused = false;
    // Why the context cannot take the path, when it cannot.
    std::string reason;
    // The context's version and renderer strings, once it is checked:
    // "OpenGL ES 3.2 Mesa 22.3.6, llvmpipe (LLVM 15.0.6, 256 bits)".
    std::string driver;
};

// A renderer of `path` drawing onto `surface`, which it keeps (and destroys
// when it fails). D3DERR_NOTAVAILABLE when the context lacks what the path
// uses, or is a software rasteriser and `acceptSoftware` is false (both said
// in `report`); E_OUTOFMEMORY.
HRESULT CreateDeviceRenderer(RendererPath path, std::unique_ptr<Surface> surface, bool acceptSoftware,
                             std::unique_ptr<platform::d3d9::Renderer>* out, RendererReport* report);

}  // namespace platform::gl
