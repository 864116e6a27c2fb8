#include "gl/gl_shader_pipeline.h"

#include "d3d9/texture.h"
#include "extras/presentation.h"
#include "gl/gl_state.h"
#include "log/log.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform::gl {
namespace {

using platform::d3d9::DeviceState;
using platform::d3d9::DrawRequest;
using platform::d3d9::FvfLayout;

constexpr GLsizeiptr kVertexStreamSize = GLsizeiptr(4) << 20;
constexpr GLsizeiptr kIndexStreamSize = GLsizeiptr(1) << 20;

UINT IndexAt(const void* indices, bool index32, UINT i)
{
    if (index32) {
        uint32_t v;
        std::memcpy(&v, static_cast<const uint8_t*>(indices) + 4 * size_t(i), 4);
        return v;
    }
    uint16_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(indices) + 2 * size_t(i), 2);
    return v;
}

// How many indices a draw of `count` elements becomes when it is written
// out as a list whose primitives each start at their provoking vertex
// (ES has no choice of it, and takes the last).
UINT ListLength(D3DPRIMITIVETYPE type, UINT count)
{
    switch (type) {
        case D3DPT_LINESTRIP:
            return count < 2 ? 0 : 2 * (count - 1);
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return count < 3 ? 0 : 3 * (count - 2);
        default:
            return count;
    }
}

// Writes the draw's `count` elements (vertex numbers `vertex(i)`) as such a
// list: each line or triangle turned so that the vertex Direct3D takes the
// flat colour from, its first, comes last, keeping the winding.
template <class VertexOf>
void WriteList(D3DPRIMITIVETYPE type, UINT count, VertexOf vertex, uint32_t* out)
{
    switch (type) {
        case D3DPT_LINELIST:
            for (UINT i = 0; i + 1 < count; i += 2) {
                *out++ = vertex(i + 1);
                *out++ = vertex(i);
            }
            break;
        case D3DPT_LINESTRIP:
            for (UINT i = 0; i + 1 < count; ++i) {
                *out++ = vertex(i + 1);
                *out++ = vertex(i);
            }
            break;
        case D3DPT_TRIANGLELIST:
            for (UINT i = 0; i + 2 < count; i += 3) {
                *out++ = vertex(i + 1);
                *out++ = vertex(i + 2);
                *out++ = vertex(i);
            }
            break;
        case D3DPT_TRIANGLESTRIP:
            // Odd triangles of a strip run (k+1, k, k+2); both kinds start at k.
            for (UINT k = 0; k + 2 < count; ++k) {
                *out++ = vertex(k % 2 ? k + 2 : k + 1);
                *out++ = vertex(k % 2 ? k + 1 : k + 2);
                *out++ = vertex(k);
            }
            break;
        case D3DPT_TRIANGLEFAN:
            // Triangle k of a fan is (0, k+1, k+2) and starts at k+1.
            for (UINT k = 0; k + 2 < count; ++k) {
                *out++ = vertex(k + 2);
                *out++ = vertex(0);
                *out++ = vertex(k + 1);
            }
            break;
        default:
            for (UINT i = 0; i < count; ++i) *out++ = vertex(i);
            break;
    }
}

}  // namespace

ShaderPipeline::ShaderPipeline(const GlFunctions& gl, Dialect dialect, bool borderClamp, GLuint& boundTexture)
    : gl_(gl), dialect_(dialect), borderClamp_(borderClamp), boundTexture_(boundTexture)
{
}

ShaderPipeline::~ShaderPipeline()
{
    if (contextGone_)
        return;
    gl_.UseProgram(0);
    for (auto& entry : programs_) {
        if (entry.second.name)
            gl_.DeleteProgram(entry.second.name);
    }
    if (vertexArray_) {
        gl_.BindVertexArray(0);
        gl_.DeleteVertexArrays(1, &vertexArray_);
    }
    for (Stream* stream : {&vertices_, &indices_}) {
        for (int i = 0; i < Stream::kBuffers; ++i) {
            if (stream->fences[i])
                gl_.DeleteSync(stream->fences[i]);
        }
        gl_.DeleteBuffers(Stream::kBuffers, stream->names);
    }
}

bool ShaderPipeline::Init(std::string& reason)
{
    gl_.GenVertexArrays(1, &vertexArray_);
    gl_.BindVertexArray(vertexArray_);
    vertices_.target = GL_ARRAY_BUFFER;
    vertices_.size = kVertexStreamSize;
    indices_.target = GL_ELEMENT_ARRAY_BUFFER;
    indices_.size = kIndexStreamSize;
    // The element buffer's binding belongs to the vertex array, the other
    // to the context: the vertex array stays bound for the context's life,
    // and each stream's current buffer stays bound.
    bool made = vertexArray_ != 0;
    for (Stream* stream : {&vertices_, &indices_}) {
        gl_.GenBuffers(Stream::kBuffers, stream->names);
        for (int i = Stream::kBuffers - 1; i >= 0; --i) {
            made &= stream->names[i] != 0;
            gl_.BindBuffer(stream->target, stream->names[i]);
            gl_.BufferData(stream->target, stream->size, nullptr, GL_STREAM_DRAW);
        }
    }
    if (!made) {
        reason = "no vertex array or buffer objects";
        return false;
    }
    return true;
}

void ShaderPipeline::NextBuffer(Stream& stream)
{
    if (!gl_.MapBufferRange) {
        // Sent by copy: the GL orders the copies after the draws before them.
        stream.current = (stream.current + 1) % Stream::kBuffers;
        gl_.BindBuffer(stream.target, stream.names[stream.current]);
        stream.used = 0;
        return;
    }
    stream.fences[stream.current] = gl_.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    stream.current = (stream.current + 1) % Stream::kBuffers;
    GLsync& fence = stream.fences[stream.current];
    if (fence) {
        // Draws sent two buffers ago: done long since, unless the GPU is
        // that far behind.
        gl_.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(10) * 1000 * 1000 * 1000);
        gl_.DeleteSync(fence);
        fence = nullptr;
    }
    gl_.BindBuffer(stream.target, stream.names[stream.current]);
    stream.used = 0;
}

uint8_t* ShaderPipeline::Reserve(Stream& stream, GLsizeiptr bytes, GLsizeiptr align, GLintptr& offset)
{
    GLsizeiptr at = (stream.used + align - 1) / align * align;
    if (at + bytes > stream.size) {
        NextBuffer(stream);
        at = 0;
        if (bytes > stream.size) {
            // A draw larger than the buffers: they all grow, each as it
            // comes round.
            while (stream.size < bytes) stream.size *= 2;
        }
        GLint size = 0;
        gl_.GetBufferParameteriv(stream.target, GL_BUFFER_SIZE, &size);
        if (size < stream.size)
            gl_.BufferData(stream.target, stream.size, nullptr, GL_STREAM_DRAW);
    }
    if (!gl_.MapBufferRange) {
        stream.staging.resize(size_t(bytes));
        stream.stagingAt = at;
        offset = at;
        stream.used = at + bytes;
        return stream.staging.data();
    }
    void* p = gl_.MapBufferRange(stream.target, at, bytes,
                                 GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (!p) {
        static std::atomic<bool> once{false};
        platform::d3d9::LogOnce(once, "a streaming buffer could not be mapped: draws are skipped");
        return nullptr;
    }
    offset = at;
    stream.used = at + bytes;
    return static_cast<uint8_t*>(p);
}

void ShaderPipeline::Send(Stream& stream)
{
    if (gl_.MapBufferRange)
        gl_.UnmapBuffer(stream.target);
    else
        gl_.BufferSubData(stream.target, stream.stagingAt, GLsizeiptr(stream.staging.size()), stream.staging.data());
}

GLuint ShaderPipeline::CompileShader(GLenum type, const std::string& source)
{
    const GLuint shader = gl_.CreateShader(type);
    const char* text = source.c_str();
    gl_.ShaderSource(shader, 1, &text, nullptr);
    gl_.CompileShader(shader);
    GLint ok = GL_FALSE;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = "";
        gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        platform::d3d9::Log("a generated %s shader did not compile: %s",
                            type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
        gl_.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool ShaderPipeline::Build(const ShaderKey& key, Program& program)
{
    platform::d3d9::presentation::NoteShaderBuilt();
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, VertexShaderSource(key, dialect_));
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, FragmentShaderSource(key, dialect_));
    GLuint name = 0;
    if (vertex && fragment) {
        name = gl_.CreateProgram();
        gl_.AttachShader(name, vertex);
        gl_.AttachShader(name, fragment);
        gl_.LinkProgram(name);
        GLint ok = GL_FALSE;
        gl_.GetProgramiv(name, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[512] = "";
            gl_.GetProgramInfoLog(name, sizeof log, nullptr, log);
            platform::d3d9::Log("a generated shader program did not link: %s", log);
            gl_.DeleteProgram(name);
            name = 0;
        }
    }
    // The program keeps what it needs of its shaders.
    if (vertex)
        gl_.DeleteShader(vertex);
    if (fragment)
        gl_.DeleteShader(fragment);
    if (!name)
        return false;
    program.name = name;
    program.transform = gl_.GetUniformLocation(name, "uTransform");
    program.material[0] = gl_.GetUniformLocation(name, "uMaterialDiffuse");
    program.material[1] = gl_.GetUniformLocation(name, "uMaterialAmbient");
    program.material[2] = gl_.GetUniformLocation(name, "uMaterialEmissive");
    program.ambient = gl_.GetUniformLocation(name, "uAmbient");
    program.factor = gl_.GetUniformLocation(name, "uTextureFactor");
    program.alphaRef = gl_.GetUniformLocation(name, "uAlphaRef");
    gl_.UseProgram(name);
    usedProgram_ = name;
    const GLint texture = gl_.GetUniformLocation(name, "uTexture");
    if (texture >= 0)
        gl_.Uniform1i(texture, 0);
    return true;
}

ShaderPipeline::Program* ShaderPipeline::ProgramFor(const ShaderKey& key)
{
    const uint64_t packed = key.Packed();
    const auto found = programs_.find(packed);
    if (found != programs_.end())
        return &found->second;
    Program& program = programs_[packed];
    Build(key, program);
    return &program;
}

void ShaderPipeline::SendUniforms(Program& program)
{
    const Uniforms& w = wanted_;
    Uniforms& s = program.sent;
    const bool all = !program.sentAny;
    program.sentAny = true;
    if (all || std::memcmp(w.transform, s.transform, sizeof w.transform) != 0) {
        gl_.UniformMatrix4fv(program.transform, 1, GL_FALSE, w.transform);
        std::memcpy(s.transform, w.transform, sizeof w.transform);
    }
    if (program.ambient >= 0) {
        if (all || std::memcmp(w.material, s.material, sizeof w.material) != 0) {
            for (int i = 0; i < 3; ++i) gl_.Uniform4fv(program.material[i], 1, w.material[i]);
            std::memcpy(s.material, w.material, sizeof w.material);
        }
        if (all || std::memcmp(w.ambient, s.ambient, sizeof w.ambient) != 0) {
            gl_.Uniform4fv(program.ambient, 1, w.ambient);
            std::memcpy(s.ambient, w.ambient, sizeof w.ambient);
        }
    }
    if (program.factor >= 0 && (all || std::memcmp(w.factor, s.factor, sizeof w.factor) != 0)) {
        gl_.Uniform4fv(program.factor, 1, w.factor);
        std::memcpy(s.factor, w.factor, sizeof w.factor);
    }
    if (program.alphaRef >= 0 && (all || w.alphaRef != s.alphaRef)) {
        gl_.Uniform1f(program.alphaRef, w.alphaRef);
        s.alphaRef = w.alphaRef;
    }
}

void ShaderPipeline::ApplyState(DeviceState& state, const FvfLayout& layout, UINT backBufferHeight, bool depthBuffer)
{
    using namespace platform::d3d9;
    uint32_t dirty = state.dirty;
    if (!valid_) {
        dirty = kDirtyAll;
        valid_ = true;
        fvf_ = state.fvf;
    } else if (state.fvf != fvf_) {
        dirty |= kDirtyTransforms | kDirtyLighting | kDirtyTexture;
        fvf_ = state.fvf;
    }
    state.dirty = 0;
    const DWORD* rs = state.renderStates.data();
    if (dirty & kDirtyViewport)
        ApplyViewport(gl_, state.viewport, backBufferHeight);
    if (dirty & kDirtyDepth)
        ApplyDepth(gl_, state, depthBuffer);
    if (dirty & kDirtyCull)
        ApplyCull(gl_, state);
    if (dirty & kDirtyBlend)
        ApplyBlend(gl_, state);
    if (dirty & kDirtyRaster) {
        ApplyColourMask(gl_, state);
        const DWORD fill = rs[D3DRS_FILLMODE];
        if (dialect_ == Dialect::kCore) {
            gl_.PolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                               : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                                           : GL_FILL);
        } else if (fill != D3DFILL_SOLID) {
            static std::atomic<bool> once{false};
            LogOnce(once, "fill mode %u is drawn solid: OpenGL ES fills only", fill);
        }
    }
    if (dirty & kDirtyTransforms) {
        D3DMATRIX projection, modelView;
        DrawTransforms(state, layout.transformed, projection, modelView);
        const D3DMATRIX transform = Multiply(modelView, projection);
        std::memcpy(wanted_.transform, &transform._11, sizeof wanted_.transform);
    }
    if (dirty & (kDirtyLighting | kDirtyMaterial)) {
        const D3DMATERIAL9& m = state.material;
        std::memcpy(wanted_.material[0], &m.Diffuse.r, sizeof wanted_.material[0]);
        std::memcpy(wanted_.material[1], &m.Ambient.r, sizeof wanted_.material[1]);
        std::memcpy(wanted_.material[2], &m.Emissive.r, sizeof wanted_.material[2]);
        ColourToFloats(rs[D3DRS_AMBIENT], wanted_.ambient);
    }
    if (dirty & kDirtyStage)
        ColourToFloats(rs[D3DRS_TEXTUREFACTOR], wanted_.factor);
    if (dirty & kDirtyAlphaTest)
        wanted_.alphaRef = float(rs[D3DRS_ALPHAREF] & 0xff) / 255.0f;
    if (dirty & (kDirtyLighting | kDirtyRaster | kDirtyAlphaTest | kDirtyTexture | kDirtyStage)) {
        key_ = KeyOf(state, layout);
        program_ = ProgramFor(key_);
    }
    if ((dirty & (kDirtyTexture | kDirtySampler | kDirtyStage)) && key_.textured) {
        Texture& texture = *state.textures[0];
        if (boundTexture_ != texture.rendererName) {
            gl_.BindTexture(GL_TEXTURE_2D, texture.rendererName);
            boundTexture_ = texture.rendererName;
        }
        ApplySampler(gl_, state, texture, borderClamp_);
    }
}

void ShaderPipeline::EnableAttribute(unsigned attribute, bool on)
{
    if (enabled_[attribute] == on)
        return;
    if (on)
        gl_.EnableVertexAttribArray(attribute);
    else
        gl_.DisableVertexAttribArray(attribute);
    enabled_[attribute] = on;
}

void ShaderPipeline::SetAttributes(const DeviceState& state, const DrawRequest& request)
{
    const FvfLayout& layout = *request.layout;
    const GLsizei stride = GLsizei(request.stride);
    const auto at = [](int element) { return reinterpret_cast<const void*>(intptr_t(element)); };
    EnableAttribute(kPositionAttribute, true);
    gl_.VertexAttribPointer(kPositionAttribute, (state.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZW ? 4 : 3, GL_FLOAT,
                            GL_FALSE, stride, at(0));
    const bool diffuse = layout.diffuse >= 0;
    EnableAttribute(kDiffuseAttribute, diffuse);
    if (diffuse)
        gl_.VertexAttribPointer(kDiffuseAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(layout.diffuse));
    else
        gl_.VertexAttrib4f(kDiffuseAttribute, 1.0f, 1.0f, 1.0f, 1.0f);  // a vertex without a colour is white
    const bool specular = layout.specular >= 0;
    EnableAttribute(kSpecularAttribute, specular);
    if (specular)
        gl_.VertexAttribPointer(kSpecularAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(layout.specular));
    else
        gl_.VertexAttrib4f(kSpecularAttribute, 0.0f, 0.0f, 0.0f, 0.0f);
    const DWORD set = state.stageStates[0][D3DTSS_TEXCOORDINDEX] & 0xffff;
    const bool texCoords = key_.textured && set < layout.texCount;
    EnableAttribute(kTexCoordAttribute, texCoords);
    if (texCoords)
        gl_.VertexAttribPointer(kTexCoordAttribute, GLint(std::min(layout.texComponents[set], 4u)), GL_FLOAT, GL_FALSE,
                                stride, at(layout.texCoord[set]));
    else
        gl_.VertexAttrib4f(kTexCoordAttribute, 0.0f, 0.0f, 0.0f, 1.0f);
}

void ShaderPipeline::Draw(DeviceState& state, const DrawRequest& request, UINT backBufferHeight, bool depthBuffer)
{
    ApplyState(state, *request.layout, backBufferHeight, depthBuffer);
    if (!program_ || !program_->name || request.count == 0)
        return;
    if (usedProgram_ != program_->name) {
        gl_.UseProgram(program_->name);
        usedProgram_ = program_->name;
    }
    SendUniforms(*program_);

    // The vertices the draw reads: all of them, or those its indices name.
    UINT first = 0, last = request.count - 1;
    if (request.indices) {
        first = ~0u;
        last = 0;
        for (UINT i = 0; i < request.count; ++i) {
            const UINT v = IndexAt(request.indices, request.index32, i);
            first = std::min(first, v);
            last = std::max(last, v);
        }
    }
    // The vertices start at a whole vertex of the buffer, so that the
    // attributes stay set from one draw to the next and a draw names its
    // first vertex instead.
    const GLsizeiptr bytes = GLsizeiptr(last - first) * request.stride + request.layout->size;
    GLintptr vertexOffset = 0;
    uint8_t* vertices = Reserve(vertices_, bytes, GLsizeiptr(request.stride), vertexOffset);
    if (!vertices)
        return;
    std::memcpy(vertices, request.vertices + size_t(first) * request.stride, size_t(bytes));
    Send(vertices_);
    const UINT base = UINT(vertexOffset / GLintptr(request.stride));
    const Attributes attributes{vertices_.names[vertices_.current], request.stride, state.fvf, key_.textured,
                                state.stageStates[0][D3DTSS_TEXCOORDINDEX] & 0xffff};
    if (!attributesValid_ || !(attributes == attributes_)) {
        SetAttributes(state, request);
        attributes_ = attributes;
        attributesValid_ = true;
    }

    const bool reorder = key_.flat && dialect_ == Dialect::kEs && request.type != D3DPT_POINTLIST;
    if (!request.indices && !reorder) {
        gl_.DrawArrays(PrimitiveMode(request.type), GLint(base), GLsizei(request.count));
        return;
    }
    // Indices of the buffer's vertices.
    const UINT count = reorder ? ListLength(request.type, request.count) : request.count;
    const bool wide = reorder || request.index32 || base + (last - first) > 0xffff;
    GLintptr indexOffset = 0;
    uint8_t* out = Reserve(indices_, GLsizeiptr(count) * (wide ? 4 : 2), 4, indexOffset);
    if (!out)
        return;
    const UINT shift = base - first;  // modulo 2^32, as the sum below
    const auto vertex = [&request, shift](UINT i) {
        return (request.indices ? IndexAt(request.indices, request.index32, i) : i) + shift;
    };
    GLenum mode = PrimitiveMode(request.type);
    if (reorder) {
        WriteList(request.type, request.count, vertex, reinterpret_cast<uint32_t*>(out));
        mode = request.type == D3DPT_LINELIST || request.type == D3DPT_LINESTRIP ? GL_LINES : GL_TRIANGLES;
    } else if (wide) {
        for (UINT i = 0; i < count; ++i) reinterpret_cast<uint32_t*>(out)[i] = vertex(i);
    } else {
        for (UINT i = 0; i < count; ++i) reinterpret_cast<uint16_t*>(out)[i] = uint16_t(vertex(i));
    }
    Send(indices_);
    gl_.DrawElements(mode, GLsizei(count), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                     reinterpret_cast<const void*>(indexOffset));
}

}  // namespace platform::gl
