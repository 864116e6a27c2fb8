#include "gl/gl_functions.h"

namespace platform::gl {
namespace {

template <class T>
bool Get(T& slot, const char* name)
{
    slot = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return slot != nullptr;
}

}  // namespace

bool GlFunctions::Load()
{
    bool ok = true;
    ok &= Get(GenFramebuffers, "glGenFramebuffers");
    ok &= Get(DeleteFramebuffers, "glDeleteFramebuffers");
    ok &= Get(BindFramebuffer, "glBindFramebuffer");
    ok &= Get(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    ok &= Get(CheckFramebufferStatus, "glCheckFramebufferStatus");
    ok &= Get(GenRenderbuffers, "glGenRenderbuffers");
    ok &= Get(DeleteRenderbuffers, "glDeleteRenderbuffers");
    ok &= Get(BindRenderbuffer, "glBindRenderbuffer");
    ok &= Get(RenderbufferStorage, "glRenderbufferStorage");
    ok &= Get(BlitFramebuffer, "glBlitFramebuffer");
    ok &= Get(BlendEquation, "glBlendEquation");
    ok &= Get(BlendColor, "glBlendColor");
    ok &= Get(SecondaryColorPointer, "glSecondaryColorPointer");
    Get(ProvokingVertex, "glProvokingVertex");
    return ok;
}

}  // namespace platform::gl
