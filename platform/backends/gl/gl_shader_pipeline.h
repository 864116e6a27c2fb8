// The shader pipeline of the OpenGL renderer, on GL 3.3 core and ES 3.0
// contexts: the fixed-function subset the devices draw, computed by shader
// variants generated from the device state (gl_shader_source.h), compiled
// the first time a state needs them and kept for the life of the context.
// Vertices and indices go through two streaming buffers and one vertex array
// object: each draw's vertices are copied into the next free part of a
// buffer mapped without waiting, and a full buffer is replaced by new
// storage, so that no draw waits for the ones before it.
#pragma once

#include "d3d9/renderer.h"
#include "gl/gl_functions.h"
#include "gl/gl_shader_source.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace platform::gl {

class ShaderPipeline {
public:
    // `boundTexture` is the renderer's record of the texture bound to unit 0.
    ShaderPipeline(const GlFunctions& gl, Dialect dialect, bool borderClamp, GLuint& boundTexture);
    ShaderPipeline(const ShaderPipeline&) = delete;
    ShaderPipeline& operator=(const ShaderPipeline&) = delete;
    // The context must be current.
    ~ShaderPipeline();

    // Makes the buffers and the vertex array; false with the reason.
    bool Init(std::string& reason);
    // Sets every state again before the next draw, as on a new back buffer.
    void Invalidate() { valid_ = false; }
    void Draw(platform::d3d9::DeviceState& state, const platform::d3d9::DrawRequest& request, UINT backBufferHeight,
              bool depthBuffer);

private:
    struct Uniforms {
        float transform[16];
        float material[3][4];  // diffuse, ambient, emissive
        float ambient[4];
        float factor[4];
        float alphaRef;
    };
    struct Program {
        GLuint name = 0;  // 0 when the variant failed to build: its draws are skipped
        GLint transform = -1;
        GLint material[3] = {-1, -1, -1};
        GLint ambient = -1;
        GLint factor = -1;
        GLint alphaRef = -1;
        bool sentAny = false;
        Uniforms sent{};
    };
    // A buffer written front to back, draw after draw.
    struct Stream {
        GLenum target = 0;
        GLuint name = 0;
        GLsizeiptr size = 0;
        GLsizeiptr used = 0;
    };

    void ApplyState(platform::d3d9::DeviceState& state, const platform::d3d9::FvfLayout& layout, UINT backBufferHeight,
                    bool depthBuffer);
    Program* ProgramFor(const ShaderKey& key);
    bool Build(const ShaderKey& key, Program& program);
    GLuint CompileShader(GLenum type, const std::string& source);
    void SendUniforms(Program& program);
    // Room for `bytes` at an offset aligned to `align`, mapped for writing
    // until Unmap; null when it cannot be mapped.
    uint8_t* Reserve(Stream& stream, GLsizeiptr bytes, GLsizeiptr align, GLintptr& offset);
    void SetAttributes(const platform::d3d9::DeviceState& state, const platform::d3d9::DrawRequest& request,
                       GLintptr offset);
    void EnableAttribute(unsigned attribute, bool on);

    const GlFunctions& gl_;
    Dialect dialect_;
    bool borderClamp_;
    GLuint& boundTexture_;

    GLuint vertexArray_ = 0;
    Stream vertices_;
    Stream indices_;
    std::unordered_map<uint64_t, Program> programs_;

    // What is set in GL, to skip repeated calls.
    bool valid_ = false;
    DWORD fvf_ = 0;
    ShaderKey key_{};
    Program* program_ = nullptr;
    GLuint usedProgram_ = 0;
    Uniforms wanted_{};
    bool enabled_[4] = {};
};

}  // namespace platform::gl
