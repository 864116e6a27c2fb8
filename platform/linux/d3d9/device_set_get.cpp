// Set and Get of render, sampler and stage states, transforms, viewport,
// material and FVF. Sets only store and mark the group dirty; the renderer
// applies dirty groups at the next draw.
#include "d3d9/device.h"

#include "log/log.h"

#include <cmath>

namespace platform::d3d9 {
namespace {

// Values the renderer knows how to apply, per render state it applies.
bool IsSupportedValue(DWORD state, DWORD value)
{
    switch (state) {
        case D3DRS_ZENABLE:
            return value == D3DZB_FALSE || value == D3DZB_TRUE;
        case D3DRS_FILLMODE:
            return value >= D3DFILL_POINT && value <= D3DFILL_SOLID;
        case D3DRS_SHADEMODE:
            return value == D3DSHADE_FLAT || value == D3DSHADE_GOURAUD;
        case D3DRS_CULLMODE:
            return value >= D3DCULL_NONE && value <= D3DCULL_CCW;
        case D3DRS_ZFUNC:
        case D3DRS_ALPHAFUNC:
            return value >= D3DCMP_NEVER && value <= D3DCMP_ALWAYS;
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
            return value >= D3DBLEND_ZERO && value <= D3DBLEND_INVBLENDFACTOR;
        case D3DRS_BLENDOP:
            return value >= D3DBLENDOP_ADD && value <= D3DBLENDOP_MAX;
        case D3DRS_DIFFUSEMATERIALSOURCE:
        case D3DRS_AMBIENTMATERIALSOURCE:
        case D3DRS_EMISSIVEMATERIALSOURCE:
        case D3DRS_SPECULARMATERIALSOURCE:
            return value <= D3DMCS_COLOR2;
        default:
            return true;
    }
}

}  // namespace

// Stores any state below 256. States that are only stored are reported once
// when set away from their initial value, as are values we cannot apply.
void Device::NoteRenderState(DWORD state, DWORD value)
{
    static std::atomic<bool> logged[kRenderStateCount];
    const uint32_t group = DirtyGroupOfRenderState(state);
    if (group == 0 && state != D3DRS_SCISSORTESTENABLE && state != D3DRS_CLIPPING && state != D3DRS_LASTPIXEL &&
        state != D3DRS_DITHERENABLE && state != D3DRS_LOCALVIEWER && state != D3DRS_MULTISAMPLEANTIALIAS) {
        if (value != DefaultRenderState(state, true))
            LogOnce(logged[state], "render state %u = 0x%x is stored but not applied", state, value);
        return;
    }
    if (state == D3DRS_SCISSORTESTENABLE && value)
        LogOnce(logged[state], "scissor test is not supported");
    else if (!IsSupportedValue(state, value))
        LogOnce(logged[state], "render state %u = 0x%x is not supported", state, value);
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    if (DWORD(state) >= kRenderStateCount)
        return D3DERR_INVALIDCALL;
    DWORD& slot = state_.renderStates[state];
    if (slot == value)
        return D3D_OK;
    slot = value;
    state_.dirty |= DirtyGroupOfRenderState(state);
    NoteRenderState(state, value);
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (!value || DWORD(state) >= kRenderStateCount)
        return D3DERR_INVALIDCALL;
    *value = state_.renderStates[state];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (sampler >= kSamplerCount || DWORD(type) == 0 || DWORD(type) >= kSamplerStateCount)
        return D3DERR_INVALIDCALL;
    state_.samplerStates[sampler][type] = value;
    if (sampler == 0)
        state_.dirty |= kDirtySampler;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    if (!value || sampler >= kSamplerCount || DWORD(type) == 0 || DWORD(type) >= kSamplerStateCount)
        return D3DERR_INVALIDCALL;
    *value = state_.samplerStates[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= kStageCount || DWORD(type) == 0 || DWORD(type) >= kStageStateCount)
        return D3DERR_INVALIDCALL;
    state_.stageStates[stage][type] = value;
    if (stage == 0) {
        state_.dirty |= kDirtyStage;
    } else if ((type == D3DTSS_COLOROP || type == D3DTSS_ALPHAOP) && value != D3DTOP_DISABLE) {
        static std::atomic<bool> once{false};
        LogOnce(once, "texture stages after the first are not applied");
    }
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (!value || stage >= kStageCount || DWORD(type) == 0 || DWORD(type) >= kStageStateCount)
        return D3DERR_INVALIDCALL;
    *value = state_.stageStates[stage][type];
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, const D3DMATRIX* matrix)
{
    D3DMATRIX* slot = TransformSlot(state_, type);
    if (!matrix || !slot)
        return D3DERR_INVALIDCALL;
    *slot = *matrix;
    if (type == D3DTS_VIEW || type == D3DTS_PROJECTION || type == D3DTS_WORLD)
        state_.dirty |= kDirtyTransforms;
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix)
{
    D3DMATRIX* slot = TransformSlot(state_, type);
    if (!matrix || !slot)
        return D3DERR_INVALIDCALL;
    *matrix = *slot;
    return D3D_OK;
}

// The viewport must lie inside the back buffer with a depth range within 0..1.
HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    const D3DVIEWPORT9& v = *viewport;
    const uint64_t right = uint64_t(v.X) + v.Width;
    const uint64_t bottom = uint64_t(v.Y) + v.Height;
    if (v.Width == 0 || v.Height == 0 || right > params_.BackBufferWidth || bottom > params_.BackBufferHeight)
        return D3DERR_INVALIDCALL;
    if (!(v.MinZ >= 0.0f && v.MinZ <= 1.0f && v.MaxZ >= 0.0f && v.MaxZ <= 1.0f))
        return D3DERR_INVALIDCALL;
    state_.viewport = v;
    state_.dirty |= kDirtyViewport | kDirtyTransforms;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = state_.viewport;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* material)
{
    if (!material)
        return D3DERR_INVALIDCALL;
    state_.material = *material;
    state_.dirty |= kDirtyMaterial;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* material)
{
    if (!material)
        return D3DERR_INVALIDCALL;
    *material = state_.material;
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf)
{
    state_.fvf = fvf;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf)
{
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = state_.fvf;
    return D3D_OK;
}

}  // namespace platform::d3d9
