#include "gl/gl_functions.h"

namespace platform::gl {
namespace {

template <class T>
bool Get(const Surface& surface, T& slot, const char* name)
{
    slot = reinterpret_cast<T>(surface.ProcAddress(name));
    return slot != nullptr;
}

// Notes the first entry point missing.
template <class T>
bool Require(const Surface& surface, T& slot, const char* name, std::string& missing)
{
    if (Get(surface, slot, name))
        return true;
    if (missing.empty())
        missing = name;
    return false;
}

}  // namespace

bool GlFunctions::Load(const Surface& surface, bool shaders, std::string& missing)
{
    bool ok = true;
#define VALDRUNE_GL_REQUIRED(type, member, name) ok &= Require(surface, member, #name, missing);
#define VALDRUNE_GL_WANTED(type, member, name) Get(surface, member, #name);
    VALDRUNE_GL_COMMON_FUNCTIONS(VALDRUNE_GL_REQUIRED)
    if (shaders) {
        VALDRUNE_GL_SHADER_FUNCTIONS(VALDRUNE_GL_REQUIRED)
    } else {
        VALDRUNE_GL_COMPATIBILITY_FUNCTIONS(VALDRUNE_GL_REQUIRED)
    }
    VALDRUNE_GL_OPTIONAL_FUNCTIONS(VALDRUNE_GL_WANTED)
#undef VALDRUNE_GL_WANTED
#undef VALDRUNE_GL_REQUIRED
    if (!ClearDepth && !ClearDepthf && missing.empty())
        missing = "glClearDepthf";
    if (!DepthRange && !DepthRangef && missing.empty())
        missing = "glDepthRangef";
    return ok && missing.empty();
}

void GlFunctions::SetClearDepth(float z) const
{
    if (ClearDepthf)
        ClearDepthf(z);
    else
        ClearDepth(z);
}

void GlFunctions::SetDepthRange(float nearZ, float farZ) const
{
    if (DepthRangef)
        DepthRangef(nearZ, farZ);
    else
        DepthRange(nearZ, farZ);
}

}  // namespace platform::gl
