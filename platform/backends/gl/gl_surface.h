// What the OpenGL renderers draw onto: a GL context and the drawable it
// presents to, both made by a window system, which implements this. The
// renderers know no window system; a window system includes this header and
// no other of gl/.
#pragma once

namespace platform::gl {

enum class ContextProfile {
    kCompatibility,  // with the fixed-function pipeline: a compatibility or a legacy context
    kCore,
    kEs,
};

// The context a renderer draws with.
struct ContextRequest {
    int major = 0;
    int minor = 0;
    ContextProfile profile = ContextProfile::kCompatibility;
};

// A context, current on one thread at a time, and its drawable: a window's
// (frames presented by Swap), or a hidden one for a device without a window.
// The renderer calls these each frame: none allocates.
class Surface {
public:
    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    // Destroys the context; the renderer has released what it made in it.
    virtual ~Surface() = default;

    // The profile of the context made, which may differ from the one asked
    // for.
    virtual ContextProfile Profile() const = 0;
    // Makes the context current on the calling thread unless it is already;
    // the program may have made other contexts current in between. False
    // when it cannot be: its window is gone (a browser's GL has nothing to
    // call then).
    virtual bool MakeCurrent() = 0;
    // False for the hidden drawable of a device without a window, whose
    // frames stay in the renderer's back buffer: there is nothing to size,
    // pace or swap.
    virtual bool Presents() const = 0;
    // The size in pixels of the window's drawable, which may differ from the
    // window's size in screen units; zero while the window has no area.
    virtual void DrawableSize(int& width, int& height) const = 0;
    // 0 presents at once, 1 waits for the vertical blank. The context must be
    // current.
    virtual void SetSwapInterval(int interval) = 0;
    // Shows what was drawn into the window's default framebuffer.
    virtual void Swap() = 0;
    // A GL entry point of the current context, or null.
    virtual void* ProcAddress(const char* name) const = 0;
};

}  // namespace platform::gl
