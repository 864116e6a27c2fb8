// The device's state tables: the dirty group of each render state, the
// transform slots, and the values a new or reset device starts with.
#include "d3d9/device_state.h"

namespace platform::d3d9 {
namespace {

struct StateGroup {
    DWORD state;
    uint32_t group;
};

// The render states the renderer applies, with the group each belongs to;
// the others are only stored.
const StateGroup kRenderStateGroups[] = {
    {D3DRS_ZENABLE, kDirtyDepth},
    {D3DRS_FILLMODE, kDirtyRaster},
    {D3DRS_SHADEMODE, kDirtyRaster},
    {D3DRS_ZWRITEENABLE, kDirtyDepth},
    {D3DRS_ALPHATESTENABLE, kDirtyAlphaTest},
    {D3DRS_SRCBLEND, kDirtyBlend},
    {D3DRS_DESTBLEND, kDirtyBlend},
    {D3DRS_CULLMODE, kDirtyCull},
    {D3DRS_ZFUNC, kDirtyDepth},
    {D3DRS_ALPHAREF, kDirtyAlphaTest},
    {D3DRS_ALPHAFUNC, kDirtyAlphaTest},
    {D3DRS_ALPHABLENDENABLE, kDirtyBlend},
    {D3DRS_SPECULARENABLE, kDirtyRaster},
    {D3DRS_TEXTUREFACTOR, kDirtyStage},
    {D3DRS_LIGHTING, kDirtyLighting},
    {D3DRS_AMBIENT, kDirtyLighting},
    {D3DRS_COLORVERTEX, kDirtyLighting},
    {D3DRS_NORMALIZENORMALS, kDirtyRaster},
    {D3DRS_DIFFUSEMATERIALSOURCE, kDirtyLighting},
    {D3DRS_SPECULARMATERIALSOURCE, kDirtyLighting},
    {D3DRS_AMBIENTMATERIALSOURCE, kDirtyLighting},
    {D3DRS_EMISSIVEMATERIALSOURCE, kDirtyLighting},
    {D3DRS_COLORWRITEENABLE, kDirtyRaster},
    {D3DRS_BLENDOP, kDirtyBlend},
    {D3DRS_BLENDFACTOR, kDirtyBlend},
};

const std::array<uint32_t, kRenderStateCount>& Groups()
{
    static const std::array<uint32_t, kRenderStateCount> groups = [] {
        std::array<uint32_t, kRenderStateCount> byState{};
        for (const StateGroup& entry : kRenderStateGroups) byState[entry.state] = entry.group;
        return byState;
    }();
    return groups;
}

}  // namespace

D3DMATRIX IdentityMatrix()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

uint32_t DirtyGroupOfRenderState(DWORD state)
{
    return state < kRenderStateCount ? Groups()[state] : 0;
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
    renderStates = DefaultRenderStates(depthBuffer);
    samplerStates.fill(DefaultSamplerStates());
    for (DWORD stage = 0; stage < kStageCount; ++stage) stageStates[stage] = DefaultStageStates(stage);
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
