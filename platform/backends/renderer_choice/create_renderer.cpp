// The renderer of Direct3D devices (d3d9/renderer_backend.h), and the one
// place that chooses it: the window system gives a GL surface, a renderer
// draws onto it. Today that is SDL's windows (sdl/) and OpenGL 2.1's
// fixed-function pipeline (gl/).
#include "d3d9/renderer_backend.h"
#include "gl/create_device_renderer.h"
#include "sdl/sdl_gl_surface.h"

namespace platform::d3d9 {

HRESULT CreateRenderer(HWND window, bool acceptSoftware, std::unique_ptr<Renderer>* out)
{
    std::unique_ptr<gl::Surface> surface;
    switch (sdl::CreateGlSurface(window, gl::kDeviceRendererContext, &surface)) {
        case sdl::SurfaceStatus::kMade:
            break;
        case sdl::SurfaceStatus::kNoSuchWindow:
            return D3DERR_INVALIDCALL;
        case sdl::SurfaceStatus::kUnavailable:
            return D3DERR_NOTAVAILABLE;
        case sdl::SurfaceStatus::kOutOfMemory:
            return E_OUTOFMEMORY;
    }
    return gl::CreateDeviceRenderer(std::move(surface), acceptSoftware, out);
}

}  // namespace platform::d3d9
