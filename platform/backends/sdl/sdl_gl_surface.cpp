// GL contexts on SDL windows.
//
// Implemented: contexts of a given version and profile on a window made for
// OpenGL or on a hidden 1 × 1 window, double-buffered; making current,
// swapping, the swap interval, the drawable size and entry-point lookup
// through SDL. Not implemented: sharing objects between contexts, pixel
// formats beyond SDL's defaults (the renderer draws into framebuffers of its
// own).
#include "sdl/sdl_gl_surface.h"

#include "sdl/sdl_window.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <new>

namespace platform::sdl {
namespace {

int ProfileMask(const gl::ContextRequest& request)
{
    switch (request.profile) {
        case gl::ContextProfile::kCore:
            return SDL_GL_CONTEXT_PROFILE_CORE;
        case gl::ContextProfile::kEs:
            return SDL_GL_CONTEXT_PROFILE_ES;
        case gl::ContextProfile::kCompatibility:
            break;
    }
    // Below 3.0 no profile: SDL then makes a legacy context, which has the
    // fixed-function pipeline as a compatibility one does.
    return request.major >= 3 ? SDL_GL_CONTEXT_PROFILE_COMPATIBILITY : 0;
}

class GlSurface final : public gl::Surface {
public:
    // On `window`, presented to; or, when it is null, on a hidden window of
    // the surface's own.
    explicit GlSurface(SDL_Window* window) : window_(window) {}

    ~GlSurface() override
    {
        if (context_) {
            SDL_GL_MakeCurrent(Host(), nullptr);
            SDL_GL_DeleteContext(context_);
        }
        if (ownWindow_)
            SDL_DestroyWindow(ownWindow_);
    }

    // False, with the reason, when no hidden window or no context can be
    // made.
    bool Make(const gl::ContextRequest& request, std::string& reason)
    {
        if (!window_) {
            ownWindow_ = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (!ownWindow_) {
                reason = std::string("no window for a GL context: ") + SDL_GetError();
                return false;
            }
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, request.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, request.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, ProfileMask(request));
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef __EMSCRIPTEN__
        // The canvas keeps the last frame presented: a frame ends with the
        // renderer's copy onto it, and whatever the browser shows or
        // captures in between (a screenshot, the tab's picture) is that
        // frame, not a cleared canvas. SDL creates the WebGL context through
        // emscripten's EGL with these attributes.
        EM_ASM({ EGL.contextAttributes.preserveDrawingBuffer = true; });
#endif
        context_ = SDL_GL_CreateContext(Host());
        if (!context_) {
            reason = std::string("no GL context: ") + SDL_GetError();
            return false;
        }
        // SDL's answer is for the context made last, so it is taken now.
        int mask = 0;
        if (SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &mask) == 0) {
            if (mask == SDL_GL_CONTEXT_PROFILE_CORE)
                profile_ = gl::ContextProfile::kCore;
            else if (mask == SDL_GL_CONTEXT_PROFILE_ES)
                profile_ = gl::ContextProfile::kEs;
        }
        return true;
    }

    gl::ContextProfile Profile() const override
    {
        return profile_;
    }

    // Asking SDL rather than remembering keeps us right when the program makes
    // other contexts current in between (several devices, or GL of its own).
    bool MakeCurrent() override
    {
        return SDL_GL_GetCurrentContext() == context_ || SDL_GL_MakeCurrent(Host(), context_) == 0;
    }

    bool Presents() const override
    {
        return window_ != nullptr;
    }

    void DrawableSize(int& width, int& height) const override
    {
        width = 0;
        height = 0;
        if (window_)
            SDL_GL_GetDrawableSize(window_, &width, &height);
    }

    void SetSwapInterval(int interval) override
    {
        SDL_GL_SetSwapInterval(interval);
    }

    void Swap() override
    {
        if (window_)
            SDL_GL_SwapWindow(window_);
    }

    void* ProcAddress(const char* name) const override
    {
        return SDL_GL_GetProcAddress(name);
    }

private:
    SDL_Window* Host() const
    {
        return ownWindow_ ? ownWindow_ : window_;
    }

    SDL_Window* window_ = nullptr;
    SDL_Window* ownWindow_ = nullptr;
    SDL_GLContext context_ = nullptr;
    gl::ContextProfile profile_ = gl::ContextProfile::kCompatibility;
};

}  // namespace

SurfaceStatus CreateGlSurface(HWND window, const gl::ContextRequest& request, std::unique_ptr<gl::Surface>* out,
                              std::string& reason)
{
    SDL_Window* shown = nullptr;
    if (window) {
        shown = WindowFromHandle(window);
        if (!shown)
            return SurfaceStatus::kNoSuchWindow;
        if (!(SDL_GetWindowFlags(shown) & SDL_WINDOW_OPENGL)) {
            reason = "the device window was not created for OpenGL";
            return SurfaceStatus::kUnavailable;
        }
    } else if (!EnsureVideo()) {
        reason = "no video";
        return SurfaceStatus::kUnavailable;
    }
    auto surface = std::unique_ptr<GlSurface>(new (std::nothrow) GlSurface(shown));
    if (!surface)
        return SurfaceStatus::kOutOfMemory;
    if (!surface->Make(request, reason))
        return SurfaceStatus::kUnavailable;
    *out = std::move(surface);
    return SurfaceStatus::kMade;
}

}  // namespace platform::sdl
