// The OpenGL renderer of HAL and REF devices, on one of two pipelines: GL
// 2.1's fixed-function pipeline with client-side vertex arrays on a
// compatibility context, or shaders of our own (gl_shader_pipeline.h) on a
// GL 3.3 core or an ES 3.0 context. Either draws into a back-buffer-sized
// framebuffer object presented by a scaled blit.
//
// Implemented: transforms with Direct3D's clip depth and pixel centres,
// viewport, depth test, culling, blending, alpha test, fill and shade modes
// (on ES solid fill only), colour write mask, lighting with no lights
// (emissive + ambient × global ambient, colour-vertex material sources),
// specular colour of unlit vertices, texture stage 0 (TEXTURE, DIFFUSE,
// CURRENT, TFACTOR arguments) and sampler 0 (filters, address modes, border
// colour).
// Not implemented: lights, fog, stencil, texture stages after the first,
// texture transforms, vertex blending, point sprites, clip planes, scissor.
#pragma once

#include "d3d9/renderer.h"
#include "gl/create_device_renderer.h"
#include "gl/gl_functions.h"
#include "gl/gl_surface.h"

#include <array>
#include <memory>

namespace platform::gl {

class ShaderPipeline;

class GlDeviceRenderer final : public platform::d3d9::Renderer {
public:
    GlDeviceRenderer();
    GlDeviceRenderer(const GlDeviceRenderer&) = delete;
    GlDeviceRenderer& operator=(const GlDeviceRenderer&) = delete;
    ~GlDeviceRenderer() override;

    // Takes the surface, also when it fails.
    HRESULT Init(RendererPath path, std::unique_ptr<Surface> surface, bool acceptSoftware, RendererReport& report);

    HRESULT CreateBackBuffer(UINT width, UINT height, D3DFORMAT format, bool depthBuffer) override;
    void SetPresentationInterval(UINT interval) override;
    void Clear(platform::d3d9::DeviceState& state, const D3DRECT* rects, DWORD count, DWORD flags, D3DCOLOR color,
               float z) override;
    void Draw(platform::d3d9::DeviceState& state, const platform::d3d9::DrawRequest& request) override;
    HRESULT Present(const RECT* source, const RECT* dest) override;
    bool ClientSize(UINT& width, UINT& height) const override;
    UINT MaxTextureSize() const override { return UINT(maxTextureSize_); }
    void CreateTexture(platform::d3d9::Texture& texture) override;
    void UploadTextureLevel(platform::d3d9::Texture& texture, UINT level) override;
    void DestroyTexture(platform::d3d9::Texture& texture) override;
    bool ReadBackBuffer(std::vector<uint32_t>& pixels, UINT& width, UINT& height) override;
    std::string Describe() const override { return description_; }

private:
    // What the context must have for the path; false with the reason.
    bool CheckContext(const char* version, std::string& reason);
    // False when the context cannot be made current: its window is gone.
    // What the renderer made in it goes with it, and nothing is drawn.
    bool MakeCurrent();
    void DestroyBackBuffer();
    void BindTexture(GLuint name);
    void UploadLevel(const platform::d3d9::Texture& texture, UINT level, bool whole);
    // gl_pipeline.cpp: the fixed-function pipeline.
    void ApplyState(platform::d3d9::DeviceState& state, const platform::d3d9::FvfLayout& layout);
    void ApplyTransforms(const platform::d3d9::DeviceState& state, bool transformed);
    void ApplyLighting(const platform::d3d9::DeviceState& state, const platform::d3d9::FvfLayout& layout);
    void ApplyRaster(const platform::d3d9::DeviceState& state, const platform::d3d9::FvfLayout& layout);
    void ApplyStage(const platform::d3d9::DeviceState& state);
    void SetArrays(const platform::d3d9::DeviceState& state, const platform::d3d9::DrawRequest& request);
    void EnableArray(GLenum array, bool& enabled, bool on);
    void DrawFixedFunction(platform::d3d9::DeviceState& state, const platform::d3d9::DrawRequest& request);

    RendererPath path_ = RendererPath::kCompat;
    std::string description_;
    std::unique_ptr<Surface> surface_;
    GlFunctions gl_;
    // Null on the fixed-function path.
    std::unique_ptr<ShaderPipeline> shaders_;
    GLint maxTextureSize_ = 0;
    GLint maxRenderbufferSize_ = 0;
    bool borderClamp_ = true;
    // Texture swizzles (GL 3.3 core, ES 3.0; not WebGL 2).
    bool swizzles_ = true;

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    UINT width_ = 0;
    UINT height_ = 0;
    bool depthBuffer_ = false;

    // What is set in GL, to skip repeated calls.
    D3DMATRIX projection_{};
    bool projectionValid_ = false;
    std::array<DWORD, 7> stageKey_{};
    bool stageValid_ = false;
    GLuint boundTexture_ = 0;
    bool texturing_ = false;
    bool lit_ = false;
    bool colourSum_ = false;
    int layoutKey_ = -1;
    bool vertexArray_ = false;
    bool normalArray_ = false;
    bool colourArray_ = false;
    bool secondaryArray_ = false;
    bool texCoordArray_ = false;
};

}  // namespace platform::gl
