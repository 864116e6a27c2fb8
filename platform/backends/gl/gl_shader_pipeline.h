// The shader pipeline of the OpenGL renderer, on GL 3.3 core and ES 3.0
// contexts: the fixed-function subset the devices draw, computed by shader
// variants generated from the device state (gl_shader_source.h), compiled
// the first time a state needs them and kept for the life of the context.
// Vertices and indices go through two streams of buffers and one vertex
// array object: each draw's vertices are copied into the next free part of a
// buffer mapped without waiting for the draws before it, and a full buffer
// gives way to the next of a few, which the draws that read it last have
// finished with by then (a fence says so). Reusing storage rather than asking
// for new storage spares the driver an allocation, and a software one the
// first touch of every page, each time a buffer fills.
#pragma once

#include "d3d9/renderer.h"
#include "gl/gl_functions.h"
#include "gl/gl_shader_source.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::gl {

class ShaderPipeline {
public:
    // `boundTexture` is the renderer's record of the texture bound to unit 0.
    ShaderPipeline(const GlFunctions& gl, Dialect dialect, bool borderClamp, GLuint& boundTexture);
    ShaderPipeline(const ShaderPipeline&) = delete;
    ShaderPipeline& operator=(const ShaderPipeline&) = delete;
    // The context must be current.
    ~ShaderPipeline();
    // The context is gone with what the pipeline made in it: nothing is
    // deleted then.
    void ForgetContext() { contextGone_ = true; }

    // Makes the buffers and the vertex array; false with the reason.
    bool Init(std::string& reason);
    // Sets every state again before the next draw, as on a new back buffer.
    void Invalidate() { valid_ = attributesValid_ = false; }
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
    // What the attribute arrays were set for.
    struct Attributes {
        GLuint buffer;
        UINT stride;
        DWORD fvf;
        bool textured;
        DWORD texCoordSet;
        bool operator==(const Attributes& o) const
        {
            return buffer == o.buffer && stride == o.stride && fvf == o.fvf && textured == o.textured &&
                   texCoordSet == o.texCoordSet;
        }
    };
    // Buffers written front to back, draw after draw, one after the other.
    struct Stream {
        static constexpr int kBuffers = 3;
        GLenum target = 0;
        GLuint names[kBuffers] = {};
        // Set when the draws reading a buffer were all sent: it was left.
        GLsync fences[kBuffers] = {};
        int current = 0;
        GLsizeiptr size = 0;
        GLsizeiptr used = 0;
        // Where a GL cannot map buffers (WebGL 2): what Reserve handed out,
        // sent by Send with glBufferSubData.
        std::vector<uint8_t> staging;
        GLintptr stagingAt = 0;
    };

    void ApplyState(platform::d3d9::DeviceState& state, const platform::d3d9::FvfLayout& layout, UINT backBufferHeight,
                    bool depthBuffer);
    Program* ProgramFor(const ShaderKey& key);
    bool Build(const ShaderKey& key, Program& program);
    GLuint CompileShader(GLenum type, const std::string& source);
    void SendUniforms(Program& program);
    // Room for `bytes` at an offset aligned to `align`, to write until Send;
    // null when it cannot be mapped.
    uint8_t* Reserve(Stream& stream, GLsizeiptr bytes, GLsizeiptr align, GLintptr& offset);
    // Moves the stream on to its next buffer, once the GPU is done with it.
    void NextBuffer(Stream& stream);
    // Hands the bytes Reserve gave over to the GL: unmaps the buffer, or
    // sends the staged copy.
    void Send(Stream& stream);
    // The attribute arrays of the draw's vertices in the current vertex
    // buffer, from its start.
    void SetAttributes(const platform::d3d9::DeviceState& state, const platform::d3d9::DrawRequest& request);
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
    Attributes attributes_{};
    bool attributesValid_ = false;
    bool contextGone_ = false;
};

}  // namespace platform::gl
