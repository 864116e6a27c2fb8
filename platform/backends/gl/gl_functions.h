// The OpenGL entry points the renderer calls, looked up through the surface
// once its context is current. Every call the renderer makes on a core or ES
// context goes through this table, so that nothing depends on which library
// happens to export GL 1.1; the fixed-function path also calls the
// compatibility functions of GL 1.1 directly.
#pragma once

#include "gl/gl_surface.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace platform::gl {

// Each list: X(type, member, GL name).
#define VALDRUNE_GL_COMMON_FUNCTIONS(X)                                                     \
    X(decltype(&::glGetString), GetString, glGetString)                                     \
    X(decltype(&::glGetIntegerv), GetIntegerv, glGetIntegerv)                               \
    X(decltype(&::glEnable), Enable, glEnable)                                              \
    X(decltype(&::glDisable), Disable, glDisable)                                           \
    X(decltype(&::glFrontFace), FrontFace, glFrontFace)                                     \
    X(decltype(&::glCullFace), CullFace, glCullFace)                                        \
    X(decltype(&::glPixelStorei), PixelStorei, glPixelStorei)                               \
    X(decltype(&::glViewport), Viewport, glViewport)                                        \
    X(decltype(&::glScissor), Scissor, glScissor)                                           \
    X(decltype(&::glColorMask), ColorMask, glColorMask)                                     \
    X(decltype(&::glDepthMask), DepthMask, glDepthMask)                                     \
    X(decltype(&::glDepthFunc), DepthFunc, glDepthFunc)                                     \
    X(decltype(&::glBlendFunc), BlendFunc, glBlendFunc)                                     \
    X(decltype(&::glClearColor), ClearColor, glClearColor)                                  \
    X(decltype(&::glClear), Clear, glClear)                                                 \
    X(decltype(&::glReadPixels), ReadPixels, glReadPixels)                                  \
    X(decltype(&::glGenTextures), GenTextures, glGenTextures)                               \
    X(decltype(&::glDeleteTextures), DeleteTextures, glDeleteTextures)                      \
    X(decltype(&::glBindTexture), BindTexture, glBindTexture)                               \
    X(decltype(&::glTexImage2D), TexImage2D, glTexImage2D)                                  \
    X(decltype(&::glTexSubImage2D), TexSubImage2D, glTexSubImage2D)                         \
    X(decltype(&::glTexParameteri), TexParameteri, glTexParameteri)                         \
    X(decltype(&::glTexParameterfv), TexParameterfv, glTexParameterfv)                      \
    X(decltype(&::glDrawArrays), DrawArrays, glDrawArrays)                                  \
    X(decltype(&::glDrawElements), DrawElements, glDrawElements)                            \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)                         \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)                \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)                         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, glFramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, glCheckFramebufferStatus)    \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)                      \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers)             \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)                      \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage)             \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)                         \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation, glBlendEquation)                               \
    X(PFNGLBLENDCOLORPROC, BlendColor, glBlendColor)

// Only on the fixed-function path's desktop contexts.
#define VALDRUNE_GL_COMPATIBILITY_FUNCTIONS(X) \
    X(PFNGLSECONDARYCOLORPOINTERPROC, SecondaryColorPointer, glSecondaryColorPointer)

// Only on the shader path's contexts (GL 3.3 core and ES 3.0 have them all).
#define VALDRUNE_GL_SHADER_FUNCTIONS(X)                                                        \
    X(PFNGLGETSTRINGIPROC, GetStringi, glGetStringi)                                           \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                     \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                     \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                     \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                                  \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                        \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                         \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                                  \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                                  \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                     \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                        \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                      \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)                   \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                              \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                           \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                                  \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                           \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                           \
    X(PFNGLGETBUFFERPARAMETERIVPROC, GetBufferParameteriv, glGetBufferParameteriv)             \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange, glMapBufferRange)                               \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer, glUnmapBuffer)                                        \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                            \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)                   \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                            \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)                \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray)    \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray, glDisableVertexAttribArray) \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f, glVertexAttrib4f)                               \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                                  \
    X(PFNGLFENCESYNCPROC, FenceSync, glFenceSync)                                              \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync, glClientWaitSync)                               \
    X(PFNGLDELETESYNCPROC, DeleteSync, glDeleteSync)

// Looked up wherever they exist, and never required.
#define VALDRUNE_GL_OPTIONAL_FUNCTIONS(X)                           \
    X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex, glProvokingVertex) \
    X(decltype(&::glPolygonMode), PolygonMode, glPolygonMode)       \
    X(decltype(&::glClearDepth), ClearDepth, glClearDepth)          \
    X(decltype(&::glDepthRange), DepthRange, glDepthRange)          \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf, glClearDepthf)             \
    X(PFNGLDEPTHRANGEFPROC, DepthRangef, glDepthRangef)

struct GlFunctions {
#define VALDRUNE_GL_MEMBER(type, member, name) type member = nullptr;
    VALDRUNE_GL_COMMON_FUNCTIONS(VALDRUNE_GL_MEMBER)
    VALDRUNE_GL_COMPATIBILITY_FUNCTIONS(VALDRUNE_GL_MEMBER)
    VALDRUNE_GL_SHADER_FUNCTIONS(VALDRUNE_GL_MEMBER)
    VALDRUNE_GL_OPTIONAL_FUNCTIONS(VALDRUNE_GL_MEMBER)
#undef VALDRUNE_GL_MEMBER

    // False when an entry point the context's profile needs is missing: the
    // common ones, and the compatibility or the shader ones.
    bool Load(const Surface& surface, bool shaders);

    // Depth clear value and depth range, through whichever of the double and
    // the float forms the context has (ES has only the float ones). Load
    // fails when a context has neither.
    void SetClearDepth(float z) const;
    void SetDepthRange(float nearZ, float farZ) const;
};

}  // namespace platform::gl
