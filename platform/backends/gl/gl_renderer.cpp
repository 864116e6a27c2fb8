// Context checks, back buffer, clearing, presentation and textures of the
// OpenGL renderer, and its factory (gl/create_device_renderer.h). The drawing
// state lives in gl_pipeline.cpp.
#include "d3d9/texture.h"
#include "gl/create_device_renderer.h"
#include "gl/gl_device_renderer.h"
#include "log/log.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace platform::gl {
namespace {

struct TextureFormat {
    GLint internal;
    GLenum format;
    GLenum type;
};

TextureFormat GlFormatOf(D3DFORMAT format)
{
    switch (format) {
        case D3DFMT_A8R8G8B8:
            return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
        case D3DFMT_X8R8G8B8:
            // An RGB internal format samples alpha as 1.
            return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
        case D3DFMT_R5G6B5:
            return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        case D3DFMT_X1R5G5B5:
            return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        case D3DFMT_A1R5G5B5:
            return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
        case D3DFMT_A4R4G4B4:
            return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
        case D3DFMT_A8:
            return {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE};
        case D3DFMT_L8:
        default:
            return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    }
}

bool IsSoftwareRenderer(const char* renderer)
{
    return std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") || std::strstr(renderer, "swrast");
}

bool HasExtension(const char* extensions, const char* name)
{
    const size_t length = std::strlen(name);
    for (const char* p = extensions; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startOk = p == extensions || p[-1] == ' ';
        const bool endOk = p[length] == ' ' || p[length] == '\0';
        if (startOk && endOk)
            return true;
    }
    return false;
}

}  // namespace

HRESULT GlDeviceRenderer::Init(std::unique_ptr<Surface> surface, bool acceptSoftware)
{
    surface_ = std::move(surface);
    MakeCurrent();
    // Fixed-function drawing needs a compatibility (or legacy) context.
    switch (surface_->Profile()) {
        case ContextProfile::kCompatibility:
            break;
        case ContextProfile::kCore:
            platform::d3d9::Log("the GL context has the core profile, without fixed-function drawing");
            return D3DERR_NOTAVAILABLE;
        case ContextProfile::kEs:
            platform::d3d9::Log("the GL context is an OpenGL ES one, without fixed-function drawing");
            return D3DERR_NOTAVAILABLE;
    }
    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!rendererName || !version || !extensions)
        return D3DERR_NOTAVAILABLE;
    if (IsSoftwareRenderer(rendererName) && !acceptSoftware)
        return D3DERR_NOTAVAILABLE;
    int major = 0, minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 21) {
        platform::d3d9::Log("OpenGL 2.1 is needed, the context has %s", version);
        return D3DERR_NOTAVAILABLE;
    }
    const int v = major * 10 + minor;
    const bool framebuffers = v >= 30 || HasExtension(extensions, "GL_ARB_framebuffer_object");
    const bool bgraArrays = v >= 32 || HasExtension(extensions, "GL_ARB_vertex_array_bgra") ||
                            HasExtension(extensions, "GL_EXT_vertex_array_bgra");
    if (!framebuffers || !bgraArrays || !gl_.Load(*surface_)) {
        platform::d3d9::Log("the GL context lacks framebuffer objects or BGRA vertex colours");
        return D3DERR_NOTAVAILABLE;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSize_);

    // Fixed for the life of the context. Direct3D's front faces are the
    // clockwise ones on screen; we render without flipping y.
    glFrontFace(GL_CW);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Flat shading takes the colour of a triangle's first vertex in Direct3D.
    if (gl_.ProvokingVertex)
        gl_.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    return D3D_OK;
}

// The surface, destroyed after this, takes the context with it.
GlDeviceRenderer::~GlDeviceRenderer()
{
    if (surface_) {
        MakeCurrent();
        DestroyBackBuffer();
    }
}

void GlDeviceRenderer::MakeCurrent()
{
    surface_->MakeCurrent();
}

void GlDeviceRenderer::DestroyBackBuffer()
{
    if (framebuffer_) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.DeleteFramebuffers(1, &framebuffer_);
    }
    if (colour_)
        gl_.DeleteRenderbuffers(1, &colour_);
    if (depth_)
        gl_.DeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
}

HRESULT GlDeviceRenderer::CreateBackBuffer(UINT width, UINT height, D3DFORMAT format, bool depthBuffer)
{
    MakeCurrent();
    if (width == 0 || height == 0 || width > UINT(maxRenderbufferSize_) || height > UINT(maxRenderbufferSize_))
        return D3DERR_NOTAVAILABLE;
    DestroyBackBuffer();
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.GenRenderbuffers(1, &colour_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    // X8R8G8B8 has no alpha to blend with: destination alpha reads as 1.
    gl_.RenderbufferStorage(GL_RENDERBUFFER, format == D3DFMT_A8R8G8B8 ? GL_RGBA8 : GL_RGB8, GLsizei(width),
                            GLsizei(height));
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    if (depthBuffer) {
        gl_.GenRenderbuffers(1, &depth_);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, depth_);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, GLsizei(width), GLsizei(height));
        gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        DestroyBackBuffer();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    width_ = width;
    height_ = height;
    depthBuffer_ = depthBuffer;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | (depthBuffer ? GL_DEPTH_BUFFER_BIT : 0));
    layoutKey_ = -1;
    return D3D_OK;
}

void GlDeviceRenderer::SetPresentationInterval(UINT interval)
{
    if (!surface_->Presents())
        return;
    MakeCurrent();
    surface_->SetSwapInterval(interval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
}

bool GlDeviceRenderer::ClientSize(UINT& width, UINT& height) const
{
    if (!surface_->Presents())
        return false;
    int w = 0, h = 0;
    surface_->DrawableSize(w, h);
    width = UINT(w > 0 ? w : 0);
    height = UINT(h > 0 ? h : 0);
    return true;
}

// Clearing writes every channel and depth whatever the write masks; the masks
// are set again before the next draw.
void GlDeviceRenderer::Clear(platform::d3d9::DeviceState& state, const D3DRECT* rects, DWORD count, DWORD flags,
                             D3DCOLOR color, float z)
{
    MakeCurrent();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(((color >> 16) & 0xff) / 255.0f, ((color >> 8) & 0xff) / 255.0f, (color & 0xff) / 255.0f,
                     ((color >> 24) & 0xff) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && depthBuffer_) {
        glDepthMask(GL_TRUE);
        glClearDepth(z);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    state.dirty |= platform::d3d9::kDirtyRaster | platform::d3d9::kDirtyDepth;
    if (!mask)
        return;
    const D3DVIEWPORT9& vp = state.viewport;
    const D3DRECT whole{LONG(vp.X), LONG(vp.Y), LONG(vp.X + vp.Width), LONG(vp.Y + vp.Height)};
    if (count == 0) {
        // A whole-buffer clear without a scissor is several times faster on
        // a software rasteriser.
        if (vp.X == 0 && vp.Y == 0 && vp.Width == width_ && vp.Height == height_) {
            glClear(mask);
            return;
        }
        rects = &whole;
        count = 1;
    }
    glEnable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        const D3DRECT& r = rects[i];
        glScissor(r.x1, GLint(height_) - r.y2, r.x2 - r.x1, r.y2 - r.y1);
        glClear(mask);
    }
    glDisable(GL_SCISSOR_TEST);
}

HRESULT GlDeviceRenderer::Present(const RECT* source, const RECT* dest)
{
    if (!surface_->Presents())
        return D3D_OK;
    MakeCurrent();
    int windowWidth = 0, windowHeight = 0;
    surface_->DrawableSize(windowWidth, windowHeight);
    if (windowWidth <= 0 || windowHeight <= 0)
        return D3D_OK;
    RECT src{0, 0, LONG(width_), LONG(height_)};
    RECT dst{0, 0, windowWidth, windowHeight};
    if (source)
        src = *source;
    if (dest)
        dst = *dest;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool sameSize = src.right - src.left == dst.right - dst.left && src.bottom - src.top == dst.bottom - dst.top;
    gl_.BlitFramebuffer(src.left, GLint(height_) - src.bottom, src.right, GLint(height_) - src.top, dst.left,
                        windowHeight - dst.bottom, dst.right, windowHeight - dst.top, GL_COLOR_BUFFER_BIT,
                        sameSize ? GL_NEAREST : GL_LINEAR);
    surface_->Swap();
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return D3D_OK;
}

bool GlDeviceRenderer::ReadBackBuffer(std::vector<uint32_t>& pixels, UINT& width, UINT& height)
{
    MakeCurrent();
    width = width_;
    height = height_;
    pixels.assign(size_t(width_) * height_, 0);
    std::vector<uint32_t> rows(pixels.size());
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glReadPixels(0, 0, GLsizei(width_), GLsizei(height_), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    for (UINT y = 0; y < height_; ++y)
        std::memcpy(&pixels[size_t(y) * width_], &rows[size_t(height_ - 1 - y) * width_], width_ * 4);
    return true;
}

void GlDeviceRenderer::BindTexture(GLuint name)
{
    if (boundTexture_ != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
    }
}

// Every level gets its storage at once, from the zeroed system copy, so the
// texture is complete whatever levels are written later.
void GlDeviceRenderer::CreateTexture(platform::d3d9::Texture& texture)
{
    MakeCurrent();
    GLuint name = 0;
    glGenTextures(1, &name);
    BindTexture(name);
    const TextureFormat f = GlFormatOf(texture.Format());
    for (UINT i = 0; i < texture.LevelCount(); ++i) {
        const auto& level = texture.LevelAt(i);
        glTexImage2D(GL_TEXTURE_2D, GLint(i), f.internal, GLsizei(level.width), GLsizei(level.height), 0, f.format,
                     f.type, texture.Bits(i));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.LevelCount() - 1));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    texture.appliedSampler = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT, 0, 0};
    texture.rendererName = name;
}

void GlDeviceRenderer::UploadTextureLevel(platform::d3d9::Texture& texture, UINT level)
{
    if (!texture.rendererName)
        return;
    MakeCurrent();
    BindTexture(texture.rendererName);
    const TextureFormat f = GlFormatOf(texture.Format());
    const auto& l = texture.LevelAt(level);
    glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(l.width), GLsizei(l.height), f.format, f.type,
                    texture.Bits(level));
}

void GlDeviceRenderer::DestroyTexture(platform::d3d9::Texture& texture)
{
    if (!texture.rendererName)
        return;
    MakeCurrent();
    GLuint name = texture.rendererName;
    if (boundTexture_ == name)
        boundTexture_ = 0;
    glDeleteTextures(1, &name);
    texture.rendererName = 0;
}

HRESULT CreateDeviceRenderer(std::unique_ptr<Surface> surface, bool acceptSoftware,
                             std::unique_ptr<platform::d3d9::Renderer>* out)
{
    auto renderer = std::unique_ptr<GlDeviceRenderer>(new (std::nothrow) GlDeviceRenderer());
    if (!renderer)
        return E_OUTOFMEMORY;
    const HRESULT hr = renderer->Init(std::move(surface), acceptSoftware);
    if (FAILED(hr))
        return hr;
    *out = std::move(renderer);
    return D3D_OK;
}

}  // namespace platform::gl
