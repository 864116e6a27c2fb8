// Fixed-function state and draw calls of the OpenGL renderer. Each dirty group
// of the device state is applied before the draw that needs it.
#include "d3d9/texture.h"
#include "gl/gl_device_renderer.h"
#include "log/log.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::gl {
namespace {

using platform::d3d9::DeviceState;
using platform::d3d9::FvfLayout;

// Row-vector product: a applies first.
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

GLint AddressMode(DWORD mode)
{
    switch (mode) {
        case D3DTADDRESS_MIRROR:
            return GL_MIRRORED_REPEAT;
        case D3DTADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        case D3DTADDRESS_BORDER:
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

// A texture-stage argument as a COMBINE source and operand. At stage 0 the
// current colour is the diffuse colour.
void CombineArgument(DWORD arg, bool alpha, GLint* source, GLint* operand)
{
    switch (arg & D3DTA_SELECTMASK) {
        case D3DTA_TEXTURE:
            *source = GL_TEXTURE;
            break;
        case D3DTA_TFACTOR:
            *source = GL_CONSTANT;
            break;
        case D3DTA_DIFFUSE:
        case D3DTA_CURRENT:
            *source = GL_PRIMARY_COLOR;
            break;
        default: {
            static std::atomic<bool> once{false};
            platform::d3d9::LogOnce(once, "texture argument 0x%x is read as the diffuse colour", arg);
            *source = GL_PRIMARY_COLOR;
            break;
        }
    }
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    if (alpha || (arg & D3DTA_ALPHAREPLICATE))
        *operand = complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    else
        *operand = complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// Sets the COMBINE function, scale and sources of the colour or alpha part of
// texture unit 0 from a stage operation.
void ApplyCombine(bool alpha, DWORD op, DWORD arg1, DWORD arg2)
{
    const GLenum combine = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum scale = alpha ? GL_ALPHA_SCALE : GL_RGB_SCALE;
    const GLenum sources[3] = {GLenum(alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB), GLenum(alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB),
                               GLenum(alpha ? GL_SRC2_ALPHA : GL_SRC2_RGB)};
    const GLenum operands[3] = {GLenum(alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB),
                                GLenum(alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB),
                                GLenum(alpha ? GL_OPERAND2_ALPHA : GL_OPERAND2_RGB)};
    GLint function = GL_MODULATE;
    GLfloat factor = 1.0f;
    DWORD args[3] = {arg1, arg2, D3DTA_CURRENT};
    int count = 2;
    // The interpolation weight is an alpha: the third source uses its alpha.
    DWORD weight = D3DTA_DIFFUSE;
    switch (op) {
        case D3DTOP_DISABLE:
            function = GL_REPLACE;
            args[0] = D3DTA_CURRENT;
            count = 1;
            break;
        case D3DTOP_SELECTARG1:
            function = GL_REPLACE;
            count = 1;
            break;
        case D3DTOP_SELECTARG2:
            function = GL_REPLACE;
            args[0] = arg2;
            count = 1;
            break;
        case D3DTOP_MODULATE:
            break;
        case D3DTOP_MODULATE2X:
            factor = 2.0f;
            break;
        case D3DTOP_MODULATE4X:
            factor = 4.0f;
            break;
        case D3DTOP_ADD:
            function = GL_ADD;
            break;
        case D3DTOP_ADDSIGNED:
            function = GL_ADD_SIGNED;
            break;
        case D3DTOP_ADDSIGNED2X:
            function = GL_ADD_SIGNED;
            factor = 2.0f;
            break;
        case D3DTOP_SUBTRACT:
            function = GL_SUBTRACT;
            break;
        case D3DTOP_BLENDDIFFUSEALPHA:
        case D3DTOP_BLENDTEXTUREALPHA:
        case D3DTOP_BLENDFACTORALPHA:
        case D3DTOP_BLENDCURRENTALPHA:
            function = GL_INTERPOLATE;
            count = 3;
            weight = op == D3DTOP_BLENDTEXTUREALPHA  ? D3DTA_TEXTURE
                     : op == D3DTOP_BLENDFACTORALPHA ? D3DTA_TFACTOR
                                                     : D3DTA_DIFFUSE;
            args[2] = weight | D3DTA_ALPHAREPLICATE;
            break;
        default: {
            static std::atomic<bool> once{false};
            platform::d3d9::LogOnce(once, "texture operation %u is drawn as MODULATE", op);
            break;
        }
    }
    glTexEnvi(GL_TEXTURE_ENV, combine, function);
    glTexEnvf(GL_TEXTURE_ENV, scale, factor);
    for (int i = 0; i < count; ++i) {
        GLint source = 0, operand = 0;
        CombineArgument(args[i], alpha, &source, &operand);
        glTexEnvi(GL_TEXTURE_ENV, sources[i], source);
        glTexEnvi(GL_TEXTURE_ENV, operands[i], operand);
    }
}

}  // namespace

void GlDeviceRenderer::ApplyState(DeviceState& state, const FvfLayout& layout)
{
    uint32_t dirty = state.dirty;
    const int key = (layout.transformed ? 1 : 0) | (layout.diffuse >= 0 ? 2 : 0) | (layout.specular >= 0 ? 4 : 0);
    if (key != layoutKey_) {
        dirty |= platform::d3d9::kDirtyTransforms | platform::d3d9::kDirtyLighting | platform::d3d9::kDirtyRaster;
        layoutKey_ = key;
    }
    const DWORD* rs = state.renderStates.data();
    if (dirty & platform::d3d9::kDirtyViewport) {
        const D3DVIEWPORT9& vp = state.viewport;
        glViewport(GLint(vp.X), GLint(height_) - GLint(vp.Y + vp.Height), GLsizei(vp.Width), GLsizei(vp.Height));
        glDepthRange(vp.MinZ, vp.MaxZ);
    }
    if (dirty & platform::d3d9::kDirtyTransforms)
        ApplyTransforms(state, layout.transformed);
    if (dirty & platform::d3d9::kDirtyDepth) {
        if (rs[D3DRS_ZENABLE] != D3DZB_FALSE && depthBuffer_)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
        glDepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
    }
    if (dirty & platform::d3d9::kDirtyCull) {
        // Front faces are clockwise on screen (glFrontFace(GL_CW)), so CCW culls back faces.
        switch (rs[D3DRS_CULLMODE]) {
            case D3DCULL_CW:
                glEnable(GL_CULL_FACE);
                glCullFace(GL_FRONT);
                break;
            case D3DCULL_CCW:
                glEnable(GL_CULL_FACE);
                glCullFace(GL_BACK);
                break;
            default:
                glDisable(GL_CULL_FACE);
                break;
        }
    }
    if (dirty & platform::d3d9::kDirtyBlend) {
        if (rs[D3DRS_ALPHABLENDENABLE])
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        GLenum src = BlendFactor(rs[D3DRS_SRCBLEND], GL_ONE);
        GLenum dst = BlendFactor(rs[D3DRS_DESTBLEND], GL_ZERO);
        if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHSRCALPHA) {
            src = GL_SRC_ALPHA;
            dst = GL_ONE_MINUS_SRC_ALPHA;
        } else if (rs[D3DRS_SRCBLEND] == D3DBLEND_BOTHINVSRCALPHA) {
            src = GL_ONE_MINUS_SRC_ALPHA;
            dst = GL_SRC_ALPHA;
        }
        glBlendFunc(src, dst);
        gl_.BlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
        GLfloat factor[4];
        ColourToFloats(rs[D3DRS_BLENDFACTOR], factor);
        gl_.BlendColor(factor[0], factor[1], factor[2], factor[3]);
    }
    if (dirty & platform::d3d9::kDirtyAlphaTest) {
        if (rs[D3DRS_ALPHATESTENABLE])
            glEnable(GL_ALPHA_TEST);
        else
            glDisable(GL_ALPHA_TEST);
        glAlphaFunc(CompareFunction(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xff) / 255.0f);
    }
    if (dirty & (platform::d3d9::kDirtyLighting | platform::d3d9::kDirtyMaterial))
        ApplyLighting(state, layout);
    if (dirty & (platform::d3d9::kDirtyRaster | platform::d3d9::kDirtyLighting))
        ApplyRaster(state, layout);
    if (dirty & (platform::d3d9::kDirtyTexture | platform::d3d9::kDirtySampler | platform::d3d9::kDirtyStage)) {
        platform::d3d9::Texture* texture = state.textures[0];
        texturing_ = texture && texture->rendererName && state.stageStates[0][D3DTSS_COLOROP] != D3DTOP_DISABLE;
        if (texturing_) {
            glEnable(GL_TEXTURE_2D);
            BindTexture(texture->rendererName);
            ApplySampler(state, *texture);
            if (dirty & (platform::d3d9::kDirtyStage | platform::d3d9::kDirtyTexture))
                ApplyStage(state);
        } else {
            // A stage without a texture passes the diffuse colour through.
            glDisable(GL_TEXTURE_2D);
        }
    }
    state.dirty = 0;
}

// GL takes the Direct3D matrices as they are (row-major row vectors read as
// column-major column vectors). The projection gets Direct3D's conventions on
// top: clip depth 0..1 (z' = 2z - w) and pixel centres at integer
// coordinates (half a pixel right and up in GL's window space). The shift is
// 63/64 of half a pixel, so that an edge through pixel centres includes the
// top and left ones and leaves the bottom and right ones, as Direct3D does,
// although GL breaks such ties the other way in y.
void GlDeviceRenderer::ApplyTransforms(const DeviceState& state, bool transformed)
{
    const D3DVIEWPORT9& vp = state.viewport;
    const float w = float(vp.Width);
    const float h = float(vp.Height);
    constexpr float kHalfPixel = 0.5f * 63.0f / 64.0f;
    D3DMATRIX projection = platform::d3d9::IdentityMatrix();
    D3DMATRIX modelView = platform::d3d9::IdentityMatrix();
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
    // Reloading an unchanged projection would still cost the driver a
    // revalidation, and a world change per draw is common.
    if (!projectionValid_ || std::memcmp(&projection, &projection_, sizeof projection) != 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&projection._11);
        glMatrixMode(GL_MODELVIEW);
        projection_ = projection;
        projectionValid_ = true;
    }
    glLoadMatrixf(&modelView._11);
}

// With lighting on and no lights, only emissive and ambient reach the vertex
// colour, and alpha comes from the diffuse source: GL's lighting with no light
// enabled computes exactly that. A vertex colour stands in for the material
// colours whose source is COLOR1 (one GL colour-material mode at a time).
void GlDeviceRenderer::ApplyLighting(const DeviceState& state, const FvfLayout& layout)
{
    const DWORD* rs = state.renderStates.data();
    lit_ = rs[D3DRS_LIGHTING] && !layout.transformed;
    glDisable(GL_COLOR_MATERIAL);
    if (!lit_) {
        glDisable(GL_LIGHTING);
        return;
    }
    glEnable(GL_LIGHTING);
    GLfloat ambient[4];
    ColourToFloats(rs[D3DRS_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const D3DMATERIAL9& m = state.material;
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m.Specular.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
    if (!rs[D3DRS_COLORVERTEX] || layout.diffuse < 0)
        return;
    const bool diffuse = rs[D3DRS_DIFFUSEMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool ambientSource = rs[D3DRS_AMBIENTMATERIALSOURCE] == D3DMCS_COLOR1;
    const bool emissive = rs[D3DRS_EMISSIVEMATERIALSOURCE] == D3DMCS_COLOR1;
    GLenum mode = 0;
    if (diffuse && ambientSource && !emissive)
        mode = GL_AMBIENT_AND_DIFFUSE;
    else if (diffuse && !ambientSource && !emissive)
        mode = GL_DIFFUSE;
    else if (!diffuse && ambientSource && !emissive)
        mode = GL_AMBIENT;
    else if (!diffuse && !ambientSource && emissive)
        mode = GL_EMISSION;
    else if (diffuse || ambientSource || emissive) {
        static std::atomic<bool> once{false};
        platform::d3d9::LogOnce(once, "vertex colour as several material sources: only the diffuse one is applied");
        mode = diffuse ? GL_DIFFUSE : ambientSource ? GL_AMBIENT : GL_EMISSION;
    }
    if (mode) {
        glColorMaterial(GL_FRONT_AND_BACK, mode);
        glEnable(GL_COLOR_MATERIAL);
    }
}

void GlDeviceRenderer::ApplyRaster(const DeviceState& state, const FvfLayout& layout)
{
    const DWORD* rs = state.renderStates.data();
    const DWORD fill = rs[D3DRS_FILLMODE];
    glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    glShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
    glColorMask((mask & D3DCOLORWRITEENABLE_RED) ? GL_TRUE : GL_FALSE,
                (mask & D3DCOLORWRITEENABLE_GREEN) ? GL_TRUE : GL_FALSE,
                (mask & D3DCOLORWRITEENABLE_BLUE) ? GL_TRUE : GL_FALSE,
                (mask & D3DCOLORWRITEENABLE_ALPHA) ? GL_TRUE : GL_FALSE);
    if (rs[D3DRS_NORMALIZENORMALS])
        glEnable(GL_NORMALIZE);
    else
        glDisable(GL_NORMALIZE);
    // Lit specular is zero without lights; an unlit vertex adds its own.
    colourSum_ = rs[D3DRS_SPECULARENABLE] && !lit_ && layout.specular >= 0;
    if (colourSum_)
        glEnable(GL_COLOR_SUM);
    else
        glDisable(GL_COLOR_SUM);
}

void GlDeviceRenderer::ApplySampler(const DeviceState& state, platform::d3d9::Texture& texture)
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
                             DWORD(AddressMode(s[D3DSAMP_ADDRESSU])),
                             DWORD(AddressMode(s[D3DSAMP_ADDRESSV])),
                             s[D3DSAMP_BORDERCOLOR],
                             0};
    static const GLenum kParameters[4] = {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S,
                                          GL_TEXTURE_WRAP_T};
    for (int i = 0; i < 4; ++i) {
        if (texture.appliedSampler[i] != wanted[i]) {
            glTexParameteri(GL_TEXTURE_2D, kParameters[i], GLint(wanted[i]));
            texture.appliedSampler[i] = wanted[i];
        }
    }
    if (texture.appliedSampler[4] != wanted[4]) {
        GLfloat border[4];
        ColourToFloats(wanted[4], border);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        texture.appliedSampler[4] = wanted[4];
    }
}

void GlDeviceRenderer::ApplyStage(const DeviceState& state)
{
    const auto& s = state.stageStates[0];
    const std::array<DWORD, 7> key = {s[D3DTSS_COLOROP],
                                      s[D3DTSS_COLORARG1],
                                      s[D3DTSS_COLORARG2],
                                      s[D3DTSS_ALPHAOP],
                                      s[D3DTSS_ALPHAARG1],
                                      s[D3DTSS_ALPHAARG2],
                                      state.renderStates[D3DRS_TEXTUREFACTOR]};
    if (stageValid_ && key == stageKey_)
        return;
    stageKey_ = key;
    stageValid_ = true;
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    GLfloat factor[4];
    ColourToFloats(state.renderStates[D3DRS_TEXTUREFACTOR], factor);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    ApplyCombine(false, s[D3DTSS_COLOROP], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2]);
    ApplyCombine(true, s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]);
}

void GlDeviceRenderer::EnableArray(GLenum array, bool& enabled, bool on)
{
    if (enabled == on)
        return;
    if (on)
        glEnableClientState(array);
    else
        glDisableClientState(array);
    enabled = on;
}

void GlDeviceRenderer::SetArrays(const DeviceState& state, const platform::d3d9::DrawRequest& request)
{
    const FvfLayout& layout = *request.layout;
    const uint8_t* base = request.vertices;
    const GLsizei stride = GLsizei(request.stride);
    EnableArray(GL_VERTEX_ARRAY, vertexArray_, true);
    glVertexPointer((state.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZW ? 4 : 3, GL_FLOAT, stride, base);
    const bool normal = layout.normal >= 0;
    EnableArray(GL_NORMAL_ARRAY, normalArray_, normal);
    if (normal)
        glNormalPointer(GL_FLOAT, stride, base + layout.normal);
    const bool colour = layout.diffuse >= 0;
    EnableArray(GL_COLOR_ARRAY, colourArray_, colour);
    if (colour)
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.diffuse);
    else
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);  // a vertex without a colour is white
    EnableArray(GL_SECONDARY_COLOR_ARRAY, secondaryArray_, colourSum_);
    if (colourSum_)
        gl_.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.specular);
    const DWORD set = state.stageStates[0][D3DTSS_TEXCOORDINDEX] & 0xffff;
    const bool texCoords = texturing_ && set < layout.texCount;
    EnableArray(GL_TEXTURE_COORD_ARRAY, texCoordArray_, texCoords);
    if (texCoords)
        glTexCoordPointer(GLint(std::min(layout.texComponents[set], 4u)), GL_FLOAT, stride,
                          base + layout.texCoord[set]);
    else if (texturing_)
        glTexCoord4f(0.0f, 0.0f, 0.0f, 1.0f);
}

void GlDeviceRenderer::Draw(DeviceState& state, const platform::d3d9::DrawRequest& request)
{
    MakeCurrent();
    ApplyState(state, *request.layout);
    SetArrays(state, request);
    const GLenum mode = PrimitiveMode(request.type);
    if (request.indices)
        glDrawElements(mode, GLsizei(request.count), request.index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                       request.indices);
    else
        glDrawArrays(mode, 0, GLsizei(request.count));
}

}  // namespace platform::gl
