// The OpenGL entry points the renderer calls, looked up through the surface
// once its context is current. Every call the renderer makes on a core or ES
// context goes through this table, so that nothing depends on which library
// happens to export GL 1.1.
#pragma once

#include "gl/gl_surface.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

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

// Only on the fixed-function path's desktop contexts: GL 1.1's fixed-function
// calls among them, looked up like the rest, so that a GL without them (ES,
// WebGL) refuses the path instead of failing to link.
#define VALDRUNE_GL_COMPATIBILITY_FUNCTIONS(X)                                     \
    X(decltype(&::glAlphaFunc), AlphaFunc, glAlphaFunc)                            \
    X(decltype(&::glColor4f), Color4f, glColor4f)                                  \
    X(decltype(&::glColorMaterial), ColorMaterial, glColorMaterial)                \
    X(decltype(&::glColorPointer), ColorPointer, glColorPointer)                   \
    X(decltype(&::glDisableClientState), DisableClientState, glDisableClientState) \
    X(decltype(&::glEnableClientState), EnableClientState, glEnableClientState)    \
    X(decltype(&::glLightModelfv), LightModelfv, glLightModelfv)                   \
    X(decltype(&::glLoadMatrixf), LoadMatrixf, glLoadMatrixf)                      \
    X(decltype(&::glMaterialf), Materialf, glMaterialf)                            \
    X(decltype(&::glMaterialfv), Materialfv, glMaterialfv)                         \
    X(decltype(&::glMatrixMode), MatrixMode, glMatrixMode)                         \
    X(decltype(&::glNormalPointer), NormalPointer, glNormalPointer)                \
    X(decltype(&::glShadeModel), ShadeModel, glShadeModel)                         \
    X(decltype(&::glTexCoord4f), TexCoord4f, glTexCoord4f)                         \
    X(decltype(&::glTexCoordPointer), TexCoordPointer, glTexCoordPointer)          \
    X(decltype(&::glTexEnvf), TexEnvf, glTexEnvf)                                  \
    X(decltype(&::glTexEnvfv), TexEnvfv, glTexEnvfv)                               \
    X(decltype(&::glTexEnvi), TexEnvi, glTexEnvi)                                  \
    X(decltype(&::glVertexPointer), VertexPointer, glVertexPointer)                \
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
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                                  \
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

// Looked up wherever they exist, and never required. Without buffer mapping
// (WebGL 2) the shader path sends its vertices with glBufferSubData.
#define VALDRUNE_GL_OPTIONAL_FUNCTIONS(X)                           \
    X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex, glProvokingVertex) \
    X(PFNGLMAPBUFFERRANGEPROC, MapBufferRange, glMapBufferRange)    \
    X(PFNGLUNMAPBUFFERPROC, UnmapBuffer, glUnmapBuffer)             \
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

    // False when an entry point the context's profile needs is missing (the
    // common ones, and the compatibility or the shader ones), with the first
    // missing one's name in `missing`.
    bool Load(const Surface& surface, bool shaders, std::string& missing);

    // Depth clear value and depth range, through whichever of the double and
    // the float forms the context has (ES has only the float ones). Load
    // fails when a context has neither.
    void SetClearDepth(float z) const;
    void SetDepthRange(float nearZ, float farZ) const;
};

}  // namespace platform::gl
