// The initial value of every device state, and the lookups over the state
// tables: which render states exist, their dirty groups, the transform slots.
#include "d3d9/device_state.h"

namespace platform::d3d9 {
namespace {

struct StateInfo {
    DWORD state;
    DWORD value;
    uint32_t group;
};

constexpr DWORD F(float f)
{
    return __builtin_bit_cast(DWORD, f);
}

// Every render state of d3d9.h with its documented initial value. ZENABLE is
// patched for devices without a depth buffer.
const StateInfo kRenderStates[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE, kDirtyDepth},
    {D3DRS_FILLMODE, D3DFILL_SOLID, kDirtyRaster},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD, kDirtyRaster},
    {D3DRS_ZWRITEENABLE, TRUE, kDirtyDepth},
    {D3DRS_ALPHATESTENABLE, FALSE, kDirtyAlphaTest},
    {D3DRS_LASTPIXEL, TRUE, 0},
    {D3DRS_SRCBLEND, D3DBLEND_ONE, kDirtyBlend},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO, kDirtyBlend},
    {D3DRS_CULLMODE, D3DCULL_CCW, kDirtyCull},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL, kDirtyDepth},
    {D3DRS_ALPHAREF, 0, kDirtyAlphaTest},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS, kDirtyAlphaTest},
    {D3DRS_DITHERENABLE, FALSE, 0},
    {D3DRS_ALPHABLENDENABLE, FALSE, kDirtyBlend},
    {D3DRS_FOGENABLE, FALSE, 0},
    {D3DRS_SPECULARENABLE, FALSE, kDirtyRaster},
    {D3DRS_FOGCOLOR, 0, 0},
    {D3DRS_FOGTABLEMODE, 0, 0},
    {D3DRS_FOGSTART, F(0.0f), 0},
    {D3DRS_FOGEND, F(1.0f), 0},
    {D3DRS_FOGDENSITY, F(1.0f), 0},
    {D3DRS_RANGEFOGENABLE, FALSE, 0},
    {D3DRS_STENCILENABLE, FALSE, 0},
    {D3DRS_STENCILFAIL, 1, 0},
    {D3DRS_STENCILZFAIL, 1, 0},
    {D3DRS_STENCILPASS, 1, 0},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS, 0},
    {D3DRS_STENCILREF, 0, 0},
    {D3DRS_STENCILMASK, 0xffffffff, 0},
    {D3DRS_STENCILWRITEMASK, 0xffffffff, 0},
    {D3DRS_TEXTUREFACTOR, 0xffffffff, kDirtyStage},
    {D3DRS_WRAP0, 0, 0},
    {D3DRS_WRAP1, 0, 0},
    {D3DRS_WRAP2, 0, 0},
    {D3DRS_WRAP3, 0, 0},
    {D3DRS_WRAP4, 0, 0},
    {D3DRS_WRAP5, 0, 0},
    {D3DRS_WRAP6, 0, 0},
    {D3DRS_WRAP7, 0, 0},
    {D3DRS_CLIPPING, TRUE, 0},
    {D3DRS_LIGHTING, TRUE, kDirtyLighting},
    {D3DRS_AMBIENT, 0, kDirtyLighting},
    {D3DRS_FOGVERTEXMODE, 0, 0},
    {D3DRS_COLORVERTEX, TRUE, kDirtyLighting},
    {D3DRS_LOCALVIEWER, TRUE, 0},
    {D3DRS_NORMALIZENORMALS, FALSE, kDirtyRaster},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1, kDirtyLighting},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2, kDirtyLighting},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL, kDirtyLighting},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL, kDirtyLighting},
    {D3DRS_VERTEXBLEND, 0, 0},
    {D3DRS_CLIPPLANEENABLE, 0, 0},
    {D3DRS_POINTSIZE, F(1.0f), 0},
    {D3DRS_POINTSIZE_MIN, F(1.0f), 0},
    {D3DRS_POINTSPRITEENABLE, FALSE, 0},
    {D3DRS_POINTSCALEENABLE, FALSE, 0},
    {D3DRS_POINTSCALE_A, F(1.0f), 0},
    {D3DRS_POINTSCALE_B, F(0.0f), 0},
    {D3DRS_POINTSCALE_C, F(0.0f), 0},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE, 0},
    {D3DRS_MULTISAMPLEMASK, 0xffffffff, 0},
    {D3DRS_PATCHEDGESTYLE, 0, 0},
    {D3DRS_DEBUGMONITORTOKEN, 0, 0},
    {D3DRS_POINTSIZE_MAX, F(64.0f), 0},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE, 0},
    {D3DRS_COLORWRITEENABLE, 0xf, kDirtyRaster},
    {D3DRS_TWEENFACTOR, F(0.0f), 0},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD, kDirtyBlend},
    {D3DRS_POSITIONDEGREE, 3, 0},
    {D3DRS_NORMALDEGREE, 1, 0},
    {D3DRS_SCISSORTESTENABLE, FALSE, 0},
    {D3DRS_SLOPESCALEDEPTHBIAS, 0, 0},
    {D3DRS_ANTIALIASEDLINEENABLE, FALSE, 0},
    {D3DRS_MINTESSELLATIONLEVEL, F(1.0f), 0},
    {D3DRS_MAXTESSELLATIONLEVEL, F(1.0f), 0},
    {D3DRS_ADAPTIVETESS_X, F(0.0f), 0},
    {D3DRS_ADAPTIVETESS_Y, F(0.0f), 0},
    {D3DRS_ADAPTIVETESS_Z, F(1.0f), 0},
    {D3DRS_ADAPTIVETESS_W, F(0.0f), 0},
    {D3DRS_ENABLEADAPTIVETESSELLATION, FALSE, 0},
    {D3DRS_TWOSIDEDSTENCILMODE, FALSE, 0},
    {D3DRS_CCW_STENCILFAIL, 1, 0},
    {D3DRS_CCW_STENCILZFAIL, 1, 0},
    {D3DRS_CCW_STENCILPASS, 1, 0},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS, 0},
    {D3DRS_COLORWRITEENABLE1, 0xf, 0},
    {D3DRS_COLORWRITEENABLE2, 0xf, 0},
    {D3DRS_COLORWRITEENABLE3, 0xf, 0},
    {D3DRS_BLENDFACTOR, 0xffffffff, kDirtyBlend},
    {D3DRS_SRGBWRITEENABLE, 0, 0},
    {D3DRS_DEPTHBIAS, 0, 0},
    {D3DRS_WRAP8, 0, 0},
    {D3DRS_WRAP9, 0, 0},
    {D3DRS_WRAP10, 0, 0},
    {D3DRS_WRAP11, 0, 0},
    {D3DRS_WRAP12, 0, 0},
    {D3DRS_WRAP13, 0, 0},
    {D3DRS_WRAP14, 0, 0},
    {D3DRS_WRAP15, 0, 0},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE, 0},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE, 0},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO, 0},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD, 0},
};

struct Tables {
    std::array<bool, kRenderStateCount> known{};
    std::array<DWORD, kRenderStateCount> defaults{};
    std::array<uint32_t, kRenderStateCount> groups{};
    Tables()
    {
        for (const StateInfo& info : kRenderStates) {
            known[info.state] = true;
            defaults[info.state] = info.value;
            groups[info.state] = info.group;
        }
    }
};

const Tables& GetTables()
{
    static const Tables tables;
    return tables;
}

}  // namespace

D3DMATRIX IdentityMatrix()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

DWORD DefaultRenderState(DWORD state, bool depthBuffer)
{
    if (state >= kRenderStateCount)
        return 0;
    if (state == D3DRS_ZENABLE)
        return depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    return GetTables().defaults[state];
}

bool IsKnownRenderState(DWORD state)
{
    return state < kRenderStateCount && GetTables().known[state];
}

uint32_t DirtyGroupOfRenderState(DWORD state)
{
    return state < kRenderStateCount ? GetTables().groups[state] : 0;
}

D3DMATRIX* TransformSlot(DeviceState& state, D3DTRANSFORMSTATETYPE type)
{
    const DWORD t = DWORD(type);
    if (t == D3DTS_VIEW)
        return &state.view;
    if (t == D3DTS_PROJECTION)
        return &state.projection;
    if (t >= D3DTS_TEXTURE0 && t <= D3DTS_TEXTURE7)
        return &state.textureTransforms[t - D3DTS_TEXTURE0];
    if (t >= 256 && t < 256 + kWorldMatrixCount)
        return &state.world[t - 256];
    return nullptr;
}

void DeviceState::SetDefaults(bool depthBuffer, UINT width, UINT height)
{
    const Tables& tables = GetTables();
    renderStates = tables.defaults;
    renderStates[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
    for (auto& sampler : samplerStates) {
        sampler.fill(0);
        sampler[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        sampler[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        sampler[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        sampler[D3DSAMP_MAXANISOTROPY] = 1;
    }
    for (DWORD stage = 0; stage < kStageCount; ++stage) {
        auto& s = stageStates[stage];
        s.fill(0);
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    const D3DMATRIX identity = IdentityMatrix();
    view = identity;
    projection = identity;
    textureTransforms.fill(identity);
    world.fill(identity);
    viewport = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
    material = D3DMATERIAL9{};
    fvf = 0;
    dirty = kDirtyAll;
}

}  // namespace platform::d3d9
