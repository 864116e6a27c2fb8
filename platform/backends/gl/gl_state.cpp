#include "gl/gl_state.h"

#include "log/log.h"

namespace platform::gl {
namespace {

using platform::d3d9::DeviceState;

GLenum BlendFactor(DWORD b, GLenum fallback)
{
    switch (b) {
        case D3DBLEND_ZERO:
            return GL_ZERO;
        case D3DBLEND_ONE:
            return GL_ONE;
        case D3DBLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case D3DBLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case D3DBLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case D3DBLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case D3DBLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case D3DBLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case D3DBLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case D3DBLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case D3DBLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        case D3DBLEND_BLENDFACTOR:
            return GL_CONSTANT_COLOR;
        case D3DBLEND_INVBLENDFACTOR:
            return GL_ONE_MINUS_CONSTANT_COLOR;
        default:
            return fallback;
    }
}

GLenum BlendEquation(DWORD op)
{
    switch (op) {
        case D3DBLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case D3DBLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case D3DBLENDOP_MIN:
            return GL_MIN;
        case D3DBLENDOP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

GLint AddressMode(DWORD mode, bool borderClamp)
{
    switch (mode) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
            if (!borderClamp) {
                static std::atomic<bool> once{false};
                platform::d3d9::LogOnce(once, "address mode BORDER is drawn as CLAMP: the context has no border");
                return GL_CLAMP_TO_EDGE;
            }
            return GL_CLAMP_TO_BORDER;
        case D3DTADDRESS_MIRRORONCE: {
            static std::atomic<bool> once{false};
            platform::d3d9::LogOnce(once, "address mode MIRRORONCE is drawn as CLAMP");
            return GL_CLAMP_TO_EDGE;
        }
        case D3DTADDRESS_WRAP:
        default:
            return GL_REPEAT;
    }
}

}  // namespace

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            out.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
        }
    }
    return out;
}

void ColourToFloats(D3DCOLOR c, GLfloat out[4])
{
    out[0] = ((c >> 16) & 0xff) / 255.0f;
    out[1] = ((c >> 8) & 0xff) / 255.0f;
    out[2] = (c & 0xff) / 255.0f;
    out[3] = ((c >> 24) & 0xff) / 255.0f;
}

GLenum CompareFunction(DWORD f)
{
    static const GLenum kFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                        GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return f >= D3DCMP_NEVER && f <= D3DCMP_ALWAYS ? kFunctions[f - 1] : GL_ALWAYS;
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type)
{
    switch (type) {
        case D3DPT_POINTLIST:
            return GL_POINTS;
        case D3DPT_LINELIST:
            return GL_LINES;
        case D3DPT_LINESTRIP:
            return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN:
            return GL_TRIANGLE_FAN;
        case D3DPT_TRIANGLELIST:
        default:
            return GL_TRIANGLES;
    }
}

// The projection gets Direct3D's conventions on top: clip depth 0..1
// (z' = 2z - w) and pixel centres at integer coordinates (half a pixel right
// and up in GL's window space). The shift is 63/64 of half a pixel, so that
// an edge through pixel centres includes the top and left ones and leaves the
// bottom and right ones, as Direct3D does, although GL breaks such ties the
// other way in y.
void DrawTransforms(const DeviceState& state, bool transformed, D3DMATRIX& projection, D3DMATRIX& modelView)
{
    const D3DVIEWPORT9& vp = state.viewport;
    const float w = float(vp.Width);
    const float h = float(vp.Height);
    constexpr float kHalfPixel = 0.5f * 63.0f / 64.0f;
    projection = platform::d3d9::IdentityMatrix();
    modelView = platform::d3d9::IdentityMatrix();
    if (transformed) {
        // Screen-space positions: x, y in pixels from the top-left of the
        // back buffer, z already a depth; rhw is not used.
        projection._11 = 2.0f / w;
        projection._41 = (kHalfPixel - float(vp.X)) * 2.0f / w - 1.0f;
        projection._22 = -2.0f / h;
        projection._42 = (float(vp.Y) + h - kHalfPixel) * 2.0f / h - 1.0f;
        projection._33 = 2.0f;
        projection._43 = -1.0f;
    } else {
        D3DMATRIX fix = platform::d3d9::IdentityMatrix();
        fix._33 = 2.0f;
        fix._43 = -1.0f;
        fix._41 = 2.0f * kHalfPixel / w;
        fix._42 = -2.0f * kHalfPixel / h;
        projection = Multiply(state.projection, fix);
        modelView = Multiply(state.world[0], state.view);
    }
}

bool StageZeroTextured(const DeviceState& state)
{
    const platform::d3d9::Texture* texture = state.textures[0];
    return texture && texture->rendererName && state.stageStates[0][D3DTSS_COLOROP] != D3DTOP_DISABLE;
}

void ApplyViewport(const GlFunctions& gl, const D3DVIEWPORT9& vp, UINT backBufferHeight)
{
    gl.Viewport(GLint(vp.X), GLint(backBufferHeight) - GLint(vp.Y + vp.Height), GLsizei(vp.Width), GLsizei(vp.Height));
    gl.SetDepthRange(vp.MinZ, vp.MaxZ);
}

void ApplyDepth(const GlFunctions& gl, const DeviceState& state, bool depthBuffer)
{
    const DWORD* rs = state.renderStates.data();
    if (rs[D3DRS_ZENABLE] != D3DZB_FALSE && depthBuffer)
        gl.Enable(GL_DEPTH_TEST);
    else
        gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    gl.DepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
}

void ApplyCull(const GlFunctions& gl, const DeviceState& state)
{
    // Front faces are clockwise on screen (glFrontFace(GL_CW)), so CCW culls back faces.
    switch (state.renderStates[D3DRS_CULLMODE]) {
        case D3DCULL_CW:
            gl.Enable(GL_CULL_FACE);
            gl.CullFace(GL_FRONT);
            break;
        case D3DCULL_CCW:
            gl.Enable(GL_CULL_FACE);
            gl.CullFace(GL_BACK);
            break;
        default:
            gl.Disable(GL_CULL_FACE);
            break;
    }
}

void ApplyBlend(const GlFunctions& gl, const DeviceState& state)
{
    const DWORD* rs = state.renderStates.data();
    if (rs[D3DRS_ALPHABLENDENABLE])
        gl.Enable(GL_BLEND);
    else
        gl.Disable(GL_BLEND);
    GLenum src = BlendFactor(rs[D3DRS_SRCBLEND], GL_ONE);
    GLenum dst = BlendFactor(rs[D3DRS_DESTBLEND], GL_ZERO);
    if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
        src = GL_SRC_ALPHA;
        dst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
        src = GL_ONE_MINUS_SRC_ALPHA;
        dst = GL_SRC_ALPHA;
    }
    gl.BlendFunc(src, dst);
    gl.BlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
    GLfloat factor[4];
    ColourToFloats(rs[D3DRS_BLENDFACTOR], factor);
    gl.BlendColor(factor[0], factor[1], factor[2], factor[3]);
}

void ApplyColourMask(const GlFunctions& gl, const DeviceState& state)
{
    const DWORD mask = state.renderStates[D3DRS_COLORWRITEENABLE];
    gl.ColorMask((mask & D3DCOLORWRITEENABLE_RED) ? GL_TRUE : GL_FALSE,
                 (mask & D3DCOLORWRITEENABLE_GREEN) ? GL_TRUE : GL_FALSE,
                 (mask & D3DCOLORWRITEENABLE_BLUE) ? GL_TRUE : GL_FALSE,
                 (mask & D3DCOLORWRITEENABLE_ALPHA) ? GL_TRUE : GL_FALSE);
}

void ApplySampler(const GlFunctions& gl, const DeviceState& state, platform::d3d9::Texture& texture, bool borderClamp)
{
    const auto& s = state.samplerStates[0];
    const bool linearMin = s[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (s[D3DSAMP_MIPFILTER] == D3DTEXF_POINT)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    else if (s[D3DSAMP_MIPFILTER] >= D3DTEXF_LINEAR)
        minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    const DWORD wanted[6] = {DWORD(minFilter),
                             DWORD(s[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST),
                             DWORD(AddressMode(s[D3DSAMP_ADDRESSU], borderClamp)),
                             DWORD(AddressMode(s[D3DSAMP_ADDRESSV], borderClamp)),
                             s[D3DSAMP_BORDERCOLOR],
                             0};
    static const GLenum kParameters[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                          GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 4; ++i) {
        if (texture.appliedSampler[i] != wanted[i]) {
            gl.TexParameteri(GL_TEXTURE_2D, kParameters[i], GLint(wanted[i]));
            texture.appliedSampler[i] = wanted[i];
        }
    }
    if (texture.appliedSampler[4] != wanted[4]) {
        GLfloat border[4];
        ColourToFloats(wanted[4], border);
        if (borderClamp)
            gl.TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        texture.appliedSampler[4] = wanted[4];
    }
}

}  // namespace platform::gl
