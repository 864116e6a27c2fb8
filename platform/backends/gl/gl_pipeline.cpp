// The fixed-function pipeline of the OpenGL renderer: state and draw calls
// on a compatibility context. Each dirty group of the device state is applied
// before the draw that needs it.
#include "d3d9/texture.h"
#include "gl/gl_device_renderer.h"
#include "gl/gl_state.h"
#include "log/log.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace platform::gl {
namespace {

using platform::d3d9::DeviceState;
using platform::d3d9::FvfLayout;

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
void ApplyCombine(const GlFunctions& gl, bool alpha, DWORD op, DWORD arg1, DWORD arg2)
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
    gl.TexEnvi(GL_TEXTURE_ENV, combine, function);
    gl.TexEnvf(GL_TEXTURE_ENV, scale, factor);
    for (int i = 0; i < count; ++i) {
        GLint source = 0, operand = 0;
        CombineArgument(args[i], alpha, &source, &operand);
        gl.TexEnvi(GL_TEXTURE_ENV, sources[i], source);
        gl.TexEnvi(GL_TEXTURE_ENV, operands[i], operand);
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
    if (dirty & platform::d3d9::kDirtyViewport)
        ApplyViewport(gl_, state.viewport, height_);
    if (dirty & platform::d3d9::kDirtyTransforms)
        ApplyTransforms(state, layout.transformed);
    if (dirty & platform::d3d9::kDirtyDepth)
        ApplyDepth(gl_, state, depthBuffer_);
    if (dirty & platform::d3d9::kDirtyCull)
        ApplyCull(gl_, state);
    if (dirty & platform::d3d9::kDirtyBlend)
        ApplyBlend(gl_, state);
    if (dirty & platform::d3d9::kDirtyAlphaTest) {
        if (rs[D3DRS_ALPHATESTENABLE])
            gl_.Enable(GL_ALPHA_TEST);
        else
            gl_.Disable(GL_ALPHA_TEST);
        gl_.AlphaFunc(CompareFunction(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xff) / 255.0f);
    }
    if (dirty & (platform::d3d9::kDirtyLighting | platform::d3d9::kDirtyMaterial))
        ApplyLighting(state, layout);
    if (dirty & (platform::d3d9::kDirtyRaster | platform::d3d9::kDirtyLighting))
        ApplyRaster(state, layout);
    if (dirty & (platform::d3d9::kDirtyTexture | platform::d3d9::kDirtySampler | platform::d3d9::kDirtyStage)) {
        platform::d3d9::Texture* texture = state.textures[0];
        texturing_ = StageZeroTextured(state);
        if (texturing_) {
            gl_.Enable(GL_TEXTURE_2D);
            BindTexture(texture->rendererName);
            ApplySampler(gl_, state, *texture, true);
            if (dirty & (platform::d3d9::kDirtyStage | platform::d3d9::kDirtyTexture))
                ApplyStage(state);
        } else {
            // A stage without a texture passes the diffuse colour through.
            gl_.Disable(GL_TEXTURE_2D);
        }
    }
    state.dirty = 0;
}

void GlDeviceRenderer::ApplyTransforms(const DeviceState& state, bool transformed)
{
    D3DMATRIX projection, modelView;
    DrawTransforms(state, transformed, projection, modelView);
    // Reloading an unchanged projection would still cost the driver a
    // revalidation, and a world change per draw is common.
    if (!projectionValid_ || std::memcmp(&projection, &projection_, sizeof projection) != 0) {
        gl_.MatrixMode(GL_PROJECTION);
        gl_.LoadMatrixf(&projection._11);
        gl_.MatrixMode(GL_MODELVIEW);
        projection_ = projection;
        projectionValid_ = true;
    }
    gl_.LoadMatrixf(&modelView._11);
}

// With lighting on and no lights, only emissive and ambient reach the vertex
// colour, and alpha comes from the diffuse source: GL's lighting with no light
// enabled computes exactly that. A vertex colour stands in for the material
// colours whose source is COLOR1 (one GL colour-material mode at a time).
void GlDeviceRenderer::ApplyLighting(const DeviceState& state, const FvfLayout& layout)
{
    const DWORD* rs = state.renderStates.data();
    lit_ = rs[D3DRS_LIGHTING] && !layout.transformed;
    gl_.Disable(GL_COLOR_MATERIAL);
    if (!lit_) {
        gl_.Disable(GL_LIGHTING);
        return;
    }
    gl_.Enable(GL_LIGHTING);
    GLfloat ambient[4];
    ColourToFloats(rs[D3DRS_AMBIENT], ambient);
    gl_.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const D3DMATERIAL9& m = state.material;
    gl_.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.Diffuse.r);
    gl_.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.Ambient.r);
    gl_.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, &m.Specular.r);
    gl_.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.Emissive.r);
    gl_.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.Power, 0.0f, 128.0f));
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
        gl_.ColorMaterial(GL_FRONT_AND_BACK, mode);
        gl_.Enable(GL_COLOR_MATERIAL);
    }
}

void GlDeviceRenderer::ApplyRaster(const DeviceState& state, const FvfLayout& layout)
{
    const DWORD* rs = state.renderStates.data();
    const DWORD fill = rs[D3DRS_FILLMODE];
    gl_.PolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT       ? GL_POINT
                                       : fill == D3DFILL_WIREFRAME ? GL_LINE
                                                                   : GL_FILL);
    gl_.ShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    ApplyColourMask(gl_, state);
    if (rs[D3DRS_NORMALIZENORMALS])
        gl_.Enable(GL_NORMALIZE);
    else
        gl_.Disable(GL_NORMALIZE);
    // Lit specular is zero without lights; an unlit vertex adds its own.
    colourSum_ = rs[D3DRS_SPECULARENABLE] && !lit_ && layout.specular >= 0;
    if (colourSum_)
        gl_.Enable(GL_COLOR_SUM);
    else
        gl_.Disable(GL_COLOR_SUM);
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
    gl_.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    GLfloat factor[4];
    ColourToFloats(state.renderStates[D3DRS_TEXTUREFACTOR], factor);
    gl_.TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    ApplyCombine(gl_, false, s[D3DTSS_COLOROP], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2]);
    ApplyCombine(gl_, true, s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]);
}

void GlDeviceRenderer::EnableArray(GLenum array, bool& enabled, bool on)
{
    if (enabled == on)
        return;
    if (on)
        gl_.EnableClientState(array);
    else
        gl_.DisableClientState(array);
    enabled = on;
}

void GlDeviceRenderer::SetArrays(const DeviceState& state, const platform::d3d9::DrawRequest& request)
{
    const FvfLayout& layout = *request.layout;
    const uint8_t* base = request.vertices;
    const GLsizei stride = GLsizei(request.stride);
    EnableArray(GL_VERTEX_ARRAY, vertexArray_, true);
    gl_.VertexPointer((state.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZW ? 4 : 3, GL_FLOAT, stride, base);
    const bool normal = layout.normal >= 0;
    EnableArray(GL_NORMAL_ARRAY, normalArray_, normal);
    if (normal)
        gl_.NormalPointer(GL_FLOAT, stride, base + layout.normal);
    const bool colour = layout.diffuse >= 0;
    EnableArray(GL_COLOR_ARRAY, colourArray_, colour);
    if (colour)
        gl_.ColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.diffuse);
    else
        gl_.Color4f(1.0f, 1.0f, 1.0f, 1.0f);  // a vertex without a colour is white
    EnableArray(GL_SECONDARY_COLOR_ARRAY, secondaryArray_, colourSum_);
    if (colourSum_)
        gl_.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + layout.specular);
    const DWORD set = state.stageStates[0][D3DTSS_TEXCOORDINDEX] & 0xffff;
    const bool texCoords = texturing_ && set < layout.texCount;
    EnableArray(GL_TEXTURE_COORD_ARRAY, texCoordArray_, texCoords);
    if (texCoords)
        gl_.TexCoordPointer(GLint(std::min(layout.texComponents[set], 4u)), GL_FLOAT, stride,
                            base + layout.texCoord[set]);
    else if (texturing_)
        gl_.TexCoord4f(0.0f, 0.0f, 0.0f, 1.0f);
}

void GlDeviceRenderer::DrawFixedFunction(DeviceState& state, const platform::d3d9::DrawRequest& request)
{
    ApplyState(state, *request.layout);
    SetArrays(state, request);
    const GLenum mode = PrimitiveMode(request.type);
    if (request.indices)
        gl_.DrawElements(mode, GLsizei(request.count), request.index32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                         request.indices);
    else
        gl_.DrawArrays(mode, 0, GLsizei(request.count));
}

}  // namespace platform::gl
