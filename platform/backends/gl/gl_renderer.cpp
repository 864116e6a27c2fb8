// Context checks, back buffer, clearing, presentation and textures of the
// OpenGL renderer, and its factory (gl/create_device_renderer.h). The drawing
// state lives in gl_pipeline.cpp and gl_shader_pipeline.cpp.
#include "d3d9/texture.h"
#include "gl/create_device_renderer.h"
#include "gl/gl_device_renderer.h"
#include "gl/gl_shader_pipeline.h"
#include "log/log.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

namespace platform::gl {
namespace {

struct TextureFormat {
    GLint internal;
    GLenum format;
    GLenum type;
    // The GL channel each of red, green, blue and alpha samples (zero:
    // GL's own), for the shader path's formats.
    GLint swizzle[4];
};

// Formats a compatibility context takes as Direct3D lays them out.
TextureFormat CompatibilityFormatOf(D3DFORMAT format)
{
    switch (format) {
        case D3DFMT_A8R8G8B8:
            return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {}};
        case D3DFMT_X8R8G8B8:
            // An RGB internal format samples alpha as 1.
            return {GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {}};
        case D3DFMT_R5G6B5:
            return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {}};
        case D3DFMT_X1R5G5B5:
            return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {}};
        case D3DFMT_A1R5G5B5:
            return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {}};
        case D3DFMT_A4R4G4B4:
            return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {}};
        case D3DFMT_A8:
            return {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, {}};
        case D3DFMT_L8:
        default:
            return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, {}};
    }
}

// Formats for core and ES contexts, which have neither BGRA uploads (ES) nor
// alpha and luminance formats: the texels go up as they lie in memory and
// the swizzle puts the channels where Direct3D has them. A 1-5-5-5 texel is
// the one that needs rewriting (ShaderTexels).
TextureFormat ShaderFormatOf(D3DFORMAT format)
{
    switch (format) {
        case D3DFMT_A8R8G8B8:
            // Bytes B, G, R, A read as R, G, B, A.
            return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA}};
        case D3DFMT_X8R8G8B8:
            return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {GL_BLUE, GL_GREEN, GL_RED, GL_ONE}};
        case D3DFMT_R5G6B5:
            return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {}};
        case D3DFMT_X1R5G5B5:
        case D3DFMT_A1R5G5B5:
            return {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, {}};
        case D3DFMT_A4R4G4B4:
            // Bits A R G B from the top read as R G B A.
            return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, {GL_GREEN, GL_BLUE, GL_ALPHA, GL_RED}};
        case D3DFMT_A8:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        case D3DFMT_L8:
        default:
            return {GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}};
    }
}

// WebGL 2 has no texture swizzles: the formats that need one go up
// rewritten in GL's order (WebGlTexels), and alpha and luminance go up in
// the unsized formats WebGL keeps for them.
TextureFormat WebGlFormatOf(D3DFORMAT format)
{
    switch (format) {
        case D3DFMT_A8R8G8B8:
        case D3DFMT_X8R8G8B8:
            return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, {}};
        case D3DFMT_A4R4G4B4:
            return {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, {}};
        case D3DFMT_A8:
            return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, {}};
        case D3DFMT_L8:
            return {GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, {}};
        default:
            return ShaderFormatOf(format);
    }
}

// A level as the shader path's format takes it, or null where it goes up as
// it lies: a 1-5-5-5 level with alpha moved to the lowest bit, as GL's 5-5-5-1
// type has it (alpha 1 for X1R5G5B5); without swizzles (WebGL 2) also the
// 8-8-8-8 levels as R, G, B, A bytes (alpha 255 for X8R8G8B8) and 4-4-4-4
// ones with alpha moved to the lowest bits.
std::unique_ptr<uint8_t[]> ShaderTexels(D3DFORMAT format, const uint8_t* bits, size_t texels, bool swizzles)
{
    const bool bytes8888 = !swizzles && (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8);
    const bool shorts1555 = format == D3DFMT_X1R5G5B5 || format == D3DFMT_A1R5G5B5;
    const bool shorts4444 = !swizzles && format == D3DFMT_A4R4G4B4;
    if (!bytes8888 && !shorts1555 && !shorts4444)
        return nullptr;
    const size_t size = (bytes8888 ? 4 : 2) * texels;
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[size > 0 ? size : 1]);
    if (!out)
        return nullptr;
    if (bytes8888) {
        const bool opaque = format == D3DFMT_X8R8G8B8;
        for (size_t i = 0; i < texels; ++i) {
            const uint8_t* in = bits + 4 * i;
            uint8_t* texel = out.get() + 4 * i;
            texel[0] = in[2];
            texel[1] = in[1];
            texel[2] = in[0];
            texel[3] = opaque ? 0xFF : in[3];
        }
        return out;
    }
    const uint16_t opaque = format == D3DFMT_X1R5G5B5 ? 1 : 0;
    for (size_t i = 0; i < texels; ++i) {
        uint16_t v;
        std::memcpy(&v, bits + 2 * i, 2);
        v = shorts1555 ? uint16_t(uint16_t(v << 1) | (v >> 15) | opaque) : uint16_t(uint16_t(v << 4) | (v >> 12));
        std::memcpy(out.get() + 2 * i, &v, 2);
    }
    return out;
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

// The extension list of a core or ES context, which has no single string.
bool HasIndexedExtension(const GlFunctions& gl, const char* name)
{
    GLint count = 0;
    gl.GetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* extension = reinterpret_cast<const char*>(gl.GetStringi(GL_EXTENSIONS, GLuint(i)));
        if (extension && std::strcmp(extension, name) == 0)
            return true;
    }
    return false;
}

}  // namespace

ContextRequest ContextFor(RendererPath path)
{
    switch (path) {
        case RendererPath::kCore:
            return {3, 3, ContextProfile::kCore};
        case RendererPath::kEs:
            return {3, 0, ContextProfile::kEs};
        case RendererPath::kCompat:
            break;
    }
    return {2, 1, ContextProfile::kCompatibility};
}

const char* PathName(RendererPath path)
{
    switch (path) {
        case RendererPath::kCore:
            return "core";
        case RendererPath::kEs:
            return "es";
        case RendererPath::kCompat:
            break;
    }
    return "compat";
}

GlDeviceRenderer::GlDeviceRenderer() = default;

bool GlDeviceRenderer::CheckContext(const char* version, std::string& reason)
{
    const ContextProfile wanted = ContextFor(path_).profile;
    if (surface_->Profile() != wanted) {
        reason = wanted == ContextProfile::kCompatibility ? "the context has no fixed-function pipeline"
                                                          : "the context has another profile";
        return false;
    }
    // "OpenGL ES 3.2 Mesa ..." on ES, "4.5 (Core Profile) Mesa ..." elsewhere.
    const char* number = version;
    if (path_ == RendererPath::kEs && std::strncmp(version, "OpenGL ES ", 10) == 0)
        number += 10;
    int major = 0, minor = 0;
    const ContextRequest request = ContextFor(path_);
    if (std::sscanf(number, "%d.%d", &major, &minor) != 2 || major * 10 + minor < request.major * 10 + request.minor) {
        reason = "the context has " + std::string(version);
        return false;
    }
    const bool shaders = path_ != RendererPath::kCompat;
    std::string missing;
    if (!gl_.Load(*surface_, shaders, missing)) {
        reason = "the context lacks entry points the renderer calls (" + missing + ")";
        return false;
    }
    if (!shaders) {
        const char* extensions = reinterpret_cast<const char*>(gl_.GetString(GL_EXTENSIONS));
        const int v = major * 10 + minor;
        const bool framebuffers = v >= 30 || (extensions && HasExtension(extensions, "GL_ARB_framebuffer_object"));
        const bool bgraArrays = v >= 32 || (extensions && (HasExtension(extensions, "GL_ARB_vertex_array_bgra") ||
                                                           HasExtension(extensions, "GL_EXT_vertex_array_bgra")));
        if (!framebuffers || !bgraArrays) {
            reason = "the context lacks framebuffer objects or BGRA vertex colours";
            return false;
        }
    }
    if (path_ == RendererPath::kEs) {
        borderClamp_ = major * 10 + minor >= 32 || HasIndexedExtension(gl_, "GL_EXT_texture_border_clamp") ||
                       HasIndexedExtension(gl_, "GL_OES_texture_border_clamp");
        // "OpenGL ES 3.0 (WebGL 2.0 ...)": ES 3.0 without texture swizzles.
        swizzles_ = std::strstr(version, "(WebGL") == nullptr;
    }
    return true;
}

HRESULT GlDeviceRenderer::Init(RendererPath path, std::unique_ptr<Surface> surface, bool acceptSoftware,
                               RendererReport& report)
{
    path_ = path;
    surface_ = std::move(surface);
    MakeCurrent();
    // Until the table is loaded, only the strings are asked for.
    const auto getString = reinterpret_cast<decltype(&::glGetString)>(surface_->ProcAddress("glGetString"));
    const char* rendererName = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    const char* version = getString ? reinterpret_cast<const char*>(getString(GL_VERSION)) : nullptr;
    if (!rendererName || !version) {
        report.reason = "the context gives no version";
        return D3DERR_NOTAVAILABLE;
    }
    report.driver = std::string(version) + ", " + rendererName;
    description_ = std::string(PathName(path)) + " (" + report.driver + ")";
    if (IsSoftwareRenderer(rendererName) && !acceptSoftware) {
        report.softwareRefused = true;
        report.reason = "a software rasteriser is no hardware device";
        return D3DERR_NOTAVAILABLE;
    }
    if (!CheckContext(version, report.reason))
        return D3DERR_NOTAVAILABLE;
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    gl_.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbufferSize_);

    // Fixed for the life of the context. Direct3D's front faces are the
    // clockwise ones on screen; we render without flipping y.
    gl_.FrontFace(GL_CW);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.Disable(GL_DITHER);
    // Flat shading takes the colour of a triangle's first vertex in Direct3D;
    // ES has only the last, and the shader pipeline reorders such draws.
    if (path_ != RendererPath::kEs && gl_.ProvokingVertex)
        gl_.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    if (path_ == RendererPath::kCompat) {
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
        return D3D_OK;
    }
    shaders_.reset(new (std::nothrow) ShaderPipeline(gl_, path_ == RendererPath::kEs ? Dialect::kEs : Dialect::kCore,
                                                     borderClamp_, boundTexture_));
    if (!shaders_)
        return E_OUTOFMEMORY;
    if (!shaders_->Init(report.reason))
        return D3DERR_NOTAVAILABLE;
    return D3D_OK;
}

// The surface, destroyed after this, takes the context with it.
GlDeviceRenderer::~GlDeviceRenderer()
{
    if (!surface_)
        return;
    if (!MakeCurrent()) {
        if (shaders_)
            shaders_->ForgetContext();
        return;
    }
    shaders_.reset();
    DestroyBackBuffer();
}

bool GlDeviceRenderer::MakeCurrent()
{
    return surface_->MakeCurrent();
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
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl_.DepthMask(GL_TRUE);
    gl_.ClearColor(0, 0, 0, 1);
    gl_.SetClearDepth(1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | (depthBuffer ? GL_DEPTH_BUFFER_BIT : 0));
    layoutKey_ = -1;
    if (shaders_)
        shaders_->Invalidate();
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
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl_.ClearColor(((color >> 16) & 0xff) / 255.0f, ((color >> 8) & 0xff) / 255.0f, (color & 0xff) / 255.0f,
                       ((color >> 24) & 0xff) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && depthBuffer_) {
        gl_.DepthMask(GL_TRUE);
        gl_.SetClearDepth(z);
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
            gl_.Clear(mask);
            return;
        }
        rects = &whole;
        count = 1;
    }
    gl_.Enable(GL_SCISSOR_TEST);
    for (DWORD i = 0; i < count; ++i) {
        const D3DRECT& r = rects[i];
        gl_.Scissor(r.x1, GLint(height_) - r.y2, r.x2 - r.x1, r.y2 - r.y1);
        gl_.Clear(mask);
    }
    gl_.Disable(GL_SCISSOR_TEST);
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
    // ES reads back bytes in R, G, B, A order only.
    const bool es = path_ == RendererPath::kEs;
    gl_.ReadPixels(0, 0, GLsizei(width_), GLsizei(height_), es ? GL_RGBA : GL_BGRA,
                   es ? GL_UNSIGNED_BYTE : GL_UNSIGNED_INT_8_8_8_8_REV, rows.data());
    for (UINT y = 0; y < height_; ++y)
        std::memcpy(&pixels[size_t(y) * width_], &rows[size_t(height_ - 1 - y) * width_], width_ * 4);
    if (es) {
        for (uint32_t& p : pixels) {
            uint8_t b[4];
            std::memcpy(b, &p, 4);
            std::swap(b[0], b[2]);
            std::memcpy(&p, b, 4);
        }
    }
    return true;
}

void GlDeviceRenderer::BindTexture(GLuint name)
{
    if (boundTexture_ != name) {
        gl_.BindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
    }
}

void GlDeviceRenderer::UploadLevel(const platform::d3d9::Texture& texture, UINT level, bool whole)
{
    const bool shaders = path_ != RendererPath::kCompat;
    const TextureFormat f = !shaders    ? CompatibilityFormatOf(texture.Format())
                            : swizzles_ ? ShaderFormatOf(texture.Format())
                                        : WebGlFormatOf(texture.Format());
    const auto& l = texture.LevelAt(level);
    const void* bits = texture.Bits(level);
    std::unique_ptr<uint8_t[]> rewritten;
    if (shaders) {
        rewritten = ShaderTexels(texture.Format(), texture.Bits(level), size_t(l.width) * l.height, swizzles_);
        if (rewritten)
            bits = rewritten.get();
    }
    if (whole)
        gl_.TexImage2D(GL_TEXTURE_2D, GLint(level), f.internal, GLsizei(l.width), GLsizei(l.height), 0, f.format,
                       f.type, bits);
    else
        gl_.TexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(l.width), GLsizei(l.height), f.format, f.type,
                          bits);
}

// Every level gets its storage at once, from the zeroed system copy, so the
// texture is complete whatever levels are written later.
void GlDeviceRenderer::CreateTexture(platform::d3d9::Texture& texture)
{
    if (!MakeCurrent())
        return;
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    BindTexture(name);
    for (UINT i = 0; i < texture.LevelCount(); ++i) UploadLevel(texture, i, true);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(texture.LevelCount() - 1));
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (path_ != RendererPath::kCompat && swizzles_) {
        const TextureFormat f = ShaderFormatOf(texture.Format());
        static const GLenum kSwizzles[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                                            GL_TEXTURE_SWIZZLE_A};
        for (int i = 0; i < 4; ++i) {
            if (f.swizzle[i])
                gl_.TexParameteri(GL_TEXTURE_2D, kSwizzles[i], f.swizzle[i]);
        }
    }
    texture.appliedSampler = {GL_NEAREST, GL_NEAREST, GL_REPEAT, GL_REPEAT, 0, 0};
    texture.rendererName = name;
}

void GlDeviceRenderer::UploadTextureLevel(platform::d3d9::Texture& texture, UINT level)
{
    if (!texture.rendererName)
        return;
    if (!MakeCurrent())
        return;
    BindTexture(texture.rendererName);
    UploadLevel(texture, level, false);
}

void GlDeviceRenderer::DestroyTexture(platform::d3d9::Texture& texture)
{
    if (!texture.rendererName)
        return;
    if (!MakeCurrent())
        return;
    GLuint name = texture.rendererName;
    if (boundTexture_ == name)
        boundTexture_ = 0;
    gl_.DeleteTextures(1, &name);
    texture.rendererName = 0;
}

void GlDeviceRenderer::Draw(platform::d3d9::DeviceState& state, const platform::d3d9::DrawRequest& request)
{
    if (!MakeCurrent())
        return;
    if (shaders_)
        shaders_->Draw(state, request, height_, depthBuffer_);
    else
        DrawFixedFunction(state, request);
}

HRESULT CreateDeviceRenderer(RendererPath path, std::unique_ptr<Surface> surface, bool acceptSoftware,
                             std::unique_ptr<platform::d3d9::Renderer>* out, RendererReport* report)
{
    auto renderer = std::unique_ptr<GlDeviceRenderer>(new (std::nothrow) GlDeviceRenderer());
    if (!renderer)
        return E_OUTOFMEMORY;
    RendererReport ignored;
    const HRESULT hr = renderer->Init(path, std::move(surface), acceptSoftware, report ? *report : ignored);
    if (FAILED(hr))
        return hr;
    *out = std::move(renderer);
    return D3D_OK;
}

}  // namespace platform::gl
