#include "gl/gl_functions.h"

namespace platform::gl {
namespace {

template <class T>
bool Get(const Surface& surface, T& slot, const char* name)
{
    slot = reinterpret_cast<T>(surface.ProcAddress(name));
    return slot != nullptr;
}

}  // namespace

bool GlFunctions::Load(const Surface& surface)
{
    bool ok = true;
    ok &= Get(surface, GenFramebuffers, "glGenFramebuffers");
    ok &= Get(surface, DeleteFramebuffers, "glDeleteFramebuffers");
    ok &= Get(surface, BindFramebuffer, "glBindFramebuffer");
    ok &= Get(surface, FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    ok &= Get(surface, CheckFramebufferStatus, "glCheckFramebufferStatus");
    ok &= Get(surface, GenRenderbuffers, "glGenRenderbuffers");
    ok &= Get(surface, DeleteRenderbuffers, "glDeleteRenderbuffers");
    ok &= Get(surface, BindRenderbuffer, "glBindRenderbuffer");
    ok &= Get(surface, RenderbufferStorage, "glRenderbufferStorage");
    ok &= Get(surface, BlitFramebuffer, "glBlitFramebuffer");
    ok &= Get(surface, BlendEquation, "glBlendEquation");
    ok &= Get(surface, BlendColor, "glBlendColor");
    ok &= Get(surface, SecondaryColorPointer, "glSecondaryColorPointer");
    Get(surface, ProvokingVertex, "glProvokingVertex");
    return ok;
}

}  // namespace platform::gl
