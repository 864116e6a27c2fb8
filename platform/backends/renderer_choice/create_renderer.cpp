// The renderer of Direct3D devices (d3d9/renderer_backend.h), and the one
// place that chooses it: the window system gives a GL surface, a renderer of
// one of gl/'s paths draws onto it. Today that is SDL's windows (sdl/) and
// the paths of gl/: shaders on a GL 3.3 core or an ES 3.0 context, or GL
// 2.1's fixed-function pipeline.
//
// VALDRUNE_GL names the path to take first; unset, the paths are tried in
// the order of kBest. A path that cannot be had gives way to the next one
// with one line saying so; when none can be had, one line names what was
// tried.
#include "d3d9/renderer_backend.h"
#include "extras/presentation.h"
#include "gl/create_device_renderer.h"
#include "log/log.h"
#include "sdl/sdl_gl_surface.h"
#include "settings/registry.h"

#include <string>
#include <vector>

namespace platform::d3d9 {
namespace {

using gl::RendererPath;

// The fixed-function path first, where the driver gives it: on Mesa's
// llvmpipe the shader path draws the time-demos no faster, holds about
// 21 MiB more memory, and its resident memory wanders further over a long
// play (docs/performance.md). Core next, for drivers that give only a core
// profile, then ES, which draws the same shaders.
//
// In a browser WebGL 2 is the one GL there is, and it is ES 3.0.
#ifdef __EMSCRIPTEN__
constexpr RendererPath kBest[] = {RendererPath::kEs};
#else
constexpr RendererPath kBest[] = {RendererPath::kCompat, RendererPath::kCore, RendererPath::kEs};
#endif

// The setting's words are the paths' names.
RendererPath PathOfChoice(unsigned choice)
{
    const std::string word = settings::ChoiceWord(settings::kGl, choice);
    for (RendererPath path : kBest) {
        if (word == gl::PathName(path))
            return path;
    }
    return kBest[0];
}

// "OpenGL 3.3 core profile", "OpenGL ES 3.0", "OpenGL 2.1".
std::string ContextOf(RendererPath path)
{
    const gl::ContextRequest request = gl::ContextFor(path);
    const std::string version = std::to_string(request.major) + "." + std::to_string(request.minor);
    switch (request.profile) {
        case gl::ContextProfile::kCore:
            return "OpenGL " + version + " core profile";
        case gl::ContextProfile::kEs:
            return "OpenGL ES " + version;
        case gl::ContextProfile::kCompatibility:
            break;
    }
    return "OpenGL " + version;
}

// The paths in the order they are tried, from the setting read at the first
// device.
const std::vector<RendererPath>& Order()
{
    static const std::vector<RendererPath> order = [] {
        std::vector<std::string> warnings;
        const auto choice = settings::ReadChoice(settings::kGl, {}, warnings);
        for (const std::string& warning : warnings) Log("%s", warning.c_str());
        std::vector<RendererPath> paths;
        if (choice)
            paths.push_back(PathOfChoice(*choice));
        for (RendererPath path : kBest) {
            if (!choice || path != PathOfChoice(*choice))
                paths.push_back(path);
        }
        return paths;
    }();
    return order;
}

}  // namespace

HRESULT CreateRenderer(HWND window, bool acceptSoftware, std::unique_ptr<Renderer>* out)
{
    // "core (OpenGL 3.3 core profile: why), ..." for the paths that could not be had.
    std::string failed;
    for (RendererPath path : Order()) {
        std::unique_ptr<gl::Surface> surface;
        std::string reason;
        switch (sdl::CreateGlSurface(window, gl::ContextFor(path), &surface, reason)) {
            case sdl::SurfaceStatus::kMade:
                break;
            case sdl::SurfaceStatus::kNoSuchWindow:
                return D3DERR_INVALIDCALL;
            case sdl::SurfaceStatus::kOutOfMemory:
                return E_OUTOFMEMORY;
            case sdl::SurfaceStatus::kUnavailable:
                break;
        }
        if (surface) {
            gl::RendererReport report;
            const HRESULT hr = gl::CreateDeviceRenderer(path, std::move(surface), acceptSoftware, out, &report);
            if (SUCCEEDED(hr)) {
                if (!failed.empty()) {
                    static std::atomic<bool> once{false};
                    LogOnce(once, "%s cannot be had; drawing with %s", failed.c_str(), gl::PathName(path));
                }
                if (presentation::FrameStatsOn())
                    LogLine(("renderer: " + (*out)->Describe()).c_str());
                return D3D_OK;
            }
            // Every path would be the same software rasteriser.
            if (hr == E_OUTOFMEMORY || report.softwareRefused)
                return hr;
            reason = report.reason;
        }
        failed +=
            std::string(failed.empty() ? "" : ", ") + gl::PathName(path) + " (" + ContextOf(path) + ": " + reason + ")";
    }
    static std::atomic<bool> once{false};
    LogOnce(once, "no OpenGL renderer can be made: tried %s", failed.c_str());
    return D3DERR_NOTAVAILABLE;
}

}  // namespace platform::d3d9
