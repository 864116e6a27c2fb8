#include "d3dx9/sprite/sprite.h"

#include <algorithm>
#include <new>

namespace platform::d3dx9 {
namespace {

struct RenderState {
    D3DRENDERSTATETYPE state;
    DWORD value;
    bool alphaBlend;  // set only with D3DXSPRITE_ALPHABLEND
};

// The states Begin sets. Depth states are deliberately absent: a sprite keeps
// the caller's depth test and depth writes.
const RenderState kRenderStates[] = {
    {D3DRS_ALPHABLENDENABLE, TRUE, true},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA, true},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA, true},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD, true},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE, true},
    {D3DRS_ALPHATESTENABLE, TRUE, true},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATER, true},
    {D3DRS_ALPHAREF, 0, true},
    {D3DRS_CULLMODE, D3DCULL_NONE, false},
    {D3DRS_FILLMODE, D3DFILL_SOLID, false},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD, false},
    {D3DRS_LIGHTING, FALSE, false},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1, false},
    {D3DRS_FOGENABLE, FALSE, false},
    {D3DRS_RANGEFOGENABLE, FALSE, false},
    {D3DRS_SPECULARENABLE, FALSE, false},
    {D3DRS_STENCILENABLE, FALSE, false},
    {D3DRS_SRGBWRITEENABLE, FALSE, false},
    {D3DRS_VERTEXBLEND, 0, false},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE, false},
    {D3DRS_ENABLEADAPTIVETESSELLATION, FALSE, false},
    {D3DRS_CLIPPING, TRUE, false},
    {D3DRS_CLIPPLANEENABLE, 0, false},
    {D3DRS_COLORWRITEENABLE, 0xF, false},
    {D3DRS_WRAP0, 0, false},
};

struct StageState {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};

// Texel colour and alpha both modulated by the vertex colour; later stages off.
const StageState kStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_TEXCOORDINDEX, 0},         {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

struct SamplerState {
    D3DSAMPLERSTATETYPE type;
    DWORD value;
};

const SamplerState kSamplerStates[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
    {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
    {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MAXMIPLEVEL, 0},
    {D3DSAMP_MIPMAPLODBIAS, 0},
    {D3DSAMP_SRGBTEXTURE, 0},
};

const D3DTRANSFORMSTATETYPE kTransforms[] = {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION};

}  // namespace

static_assert(std::size(kRenderStates) == Sprite::kRenderStateCount, "one saved value per render state");
static_assert(std::size(kStageStates) == Sprite::kStageStateCount, "one saved value per stage state");
static_assert(std::size(kSamplerStates) == Sprite::kSamplerStateCount, "one saved value per sampler state");
static_assert(sizeof(Sprite::Vertex) == 24, "XYZ | DIFFUSE | TEX1 vertex");

Sprite::Sprite(IDirect3DDevice9* device) : device_(device)
{
    device_->AddRef();
    vertices_.resize(kQueueCapacity * 6);
    textures_.resize(kQueueCapacity, nullptr);
}

Sprite::~Sprite()
{
    DropQueue();
    DropSavedObjects();
    device_->Release();
}

bool Sprite::Implements(REFIID riid)
{
    return platform::com::IsUnknown(riid);
}

HRESULT Sprite::GetDevice(LPDIRECT3DDEVICE9* ppDevice)
{
    if (!ppDevice)
        return D3DERR_INVALIDCALL;
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
}

HRESULT Sprite::Begin(DWORD Flags)
{
    if (inBegin_)
        return D3DERR_INVALIDCALL;
    flags_ = Flags;
    if (!(flags_ & D3DXSPRITE_DONOTSAVESTATE))
        SaveState();
    ApplyState();
    inBegin_ = true;
    return D3D_OK;
}

HRESULT Sprite::Draw(LPDIRECT3DTEXTURE9 pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                     const D3DXVECTOR3* pPosition, D3DCOLOR Color)
{
    if (!inBegin_ || !pTexture)
        return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    HRESULT hr = pTexture->GetLevelDesc(0, &desc);
    if (FAILED(hr))
        return hr;
    if (desc.Width == 0 || desc.Height == 0)
        return D3DERR_INVALIDCALL;
    const RECT rect = pSrcRect ? *pSrcRect : RECT{0, 0, LONG(desc.Width), LONG(desc.Height)};
    if (rect.right == rect.left || rect.bottom == rect.top)
        return D3D_OK;
    if (queued_ == kQueueCapacity) {
        hr = Flush();
        if (FAILED(hr))
            return hr;
    }

    // Inverted rectangles are passed through: the quad then extends to the
    // left of (or above) the position, with the texture mirrored.
    const float w = float(rect.right - rect.left);
    const float h = float(rect.bottom - rect.top);
    const D3DXVECTOR3 c = pCenter ? *pCenter : D3DXVECTOR3(0, 0, 0);
    const D3DXVECTOR3 p = pPosition ? *pPosition : D3DXVECTOR3(0, 0, 0);
    const float x = p.x - c.x;
    const float y = p.y - c.y;
    const float z = p.z - c.z;
    const float u0 = float(rect.left) / float(desc.Width);
    const float u1 = float(rect.right) / float(desc.Width);
    const float v0 = float(rect.top) / float(desc.Height);
    const float v1 = float(rect.bottom) / float(desc.Height);
    const Vertex a{x, y, z, Color, u0, v0};
    const Vertex b{x + w, y, z, Color, u1, v0};
    const Vertex cc{x + w, y + h, z, Color, u1, v1};
    const Vertex d{x, y + h, z, Color, u0, v1};
    Vertex* out = vertices_.data() + queued_ * 6;
    out[0] = a;
    out[1] = b;
    out[2] = cc;
    out[3] = a;
    out[4] = cc;
    out[5] = d;
    pTexture->AddRef();
    textures_[queued_] = pTexture;
    ++queued_;
    return D3D_OK;
}

HRESULT Sprite::Flush()
{
    if (!inBegin_)
        return D3DERR_INVALIDCALL;
    if (queued_ == 0)
        return D3D_OK;
    HRESULT result = device_->SetFVF(kFvf);
    for (size_t start = 0; start < queued_ && SUCCEEDED(result);) {
        size_t end = start + 1;
        while (end < queued_ && textures_[end] == textures_[start]) ++end;
        device_->SetTexture(0, textures_[start]);
        result = device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(2 * (end - start)), vertices_.data() + start * 6,
                                          sizeof(Vertex));
        start = end;
    }
    DropQueue();
    return result;
}

HRESULT Sprite::End()
{
    if (!inBegin_)
        return D3DERR_INVALIDCALL;
    const HRESULT hr = Flush();
    if (!(flags_ & D3DXSPRITE_DONOTSAVESTATE))
        RestoreState();
    inBegin_ = false;
    return hr;
}

HRESULT Sprite::OnLostDevice()
{
    // A lost device is about to be reset, which returns every state to its
    // default: the queue and the saved state are dropped, not applied.
    DropQueue();
    DropSavedObjects();
    inBegin_ = false;
    return D3D_OK;
}

HRESULT Sprite::OnResetDevice()
{
    return D3D_OK;
}

void Sprite::SaveState()
{
    const bool renderStates = !(flags_ & D3DXSPRITE_DONOTMODIFY_RENDERSTATE);
    const bool alphaBlend = renderStates && (flags_ & D3DXSPRITE_ALPHABLEND);
    for (size_t i = 0; i < kRenderStateCount; ++i) {
        const bool changed = kRenderStates[i].alphaBlend ? alphaBlend : renderStates;
        renderStates_.ok[i] =
            changed && SUCCEEDED(device_->GetRenderState(kRenderStates[i].state, &renderStates_.values[i]));
    }
    for (size_t i = 0; i < kStageStateCount; ++i)
        stageStates_.ok[i] = renderStates && SUCCEEDED(device_->GetTextureStageState(
                                                 kStageStates[i].stage, kStageStates[i].type, &stageStates_.values[i]));
    for (size_t i = 0; i < kSamplerStateCount; ++i)
        samplerStates_.ok[i] =
            renderStates && SUCCEEDED(device_->GetSamplerState(0, kSamplerStates[i].type, &samplerStates_.values[i]));
    const bool transforms = !(flags_ & D3DXSPRITE_OBJECTSPACE);
    for (size_t i = 0; i < 3; ++i)
        transformsOk_[i] = transforms && SUCCEEDED(device_->GetTransform(kTransforms[i], &transforms_[i]));

    DropSavedObjects();
    savedTextureOk_ = SUCCEEDED(device_->GetTexture(0, &savedTexture_));
    if (!savedTextureOk_)
        savedTexture_ = nullptr;
    savedFvfOk_ = SUCCEEDED(device_->GetFVF(&savedFvf_));
    // DrawPrimitiveUP leaves stream 0 unset, so the caller's stream is saved too.
    savedStreamOk_ = SUCCEEDED(device_->GetStreamSource(0, &savedStream_, &savedStreamOffset_, &savedStreamStride_));
    if (!savedStreamOk_)
        savedStream_ = nullptr;
}

void Sprite::RestoreState()
{
    for (size_t i = 0; i < kRenderStateCount; ++i)
        if (renderStates_.ok[i])
            device_->SetRenderState(kRenderStates[i].state, renderStates_.values[i]);
    for (size_t i = 0; i < kStageStateCount; ++i)
        if (stageStates_.ok[i])
            device_->SetTextureStageState(kStageStates[i].stage, kStageStates[i].type, stageStates_.values[i]);
    for (size_t i = 0; i < kSamplerStateCount; ++i)
        if (samplerStates_.ok[i])
            device_->SetSamplerState(0, kSamplerStates[i].type, samplerStates_.values[i]);
    for (size_t i = 0; i < 3; ++i)
        if (transformsOk_[i])
            device_->SetTransform(kTransforms[i], &transforms_[i]);
    if (savedTextureOk_)
        device_->SetTexture(0, savedTexture_);
    if (savedFvfOk_)
        device_->SetFVF(savedFvf_);
    if (savedStreamOk_)
        device_->SetStreamSource(0, savedStream_, savedStreamOffset_, savedStreamStride_);
    DropSavedObjects();
}

void Sprite::ApplyState()
{
    if (!(flags_ & D3DXSPRITE_DONOTMODIFY_RENDERSTATE)) {
        const bool alphaBlend = flags_ & D3DXSPRITE_ALPHABLEND;
        for (const RenderState& s : kRenderStates)
            if (!s.alphaBlend || alphaBlend)
                device_->SetRenderState(s.state, s.value);
        for (const StageState& s : kStageStates) device_->SetTextureStageState(s.stage, s.type, s.value);
        for (const SamplerState& s : kSamplerStates) device_->SetSamplerState(0, s.type, s.value);
    }
    if (!(flags_ & D3DXSPRITE_OBJECTSPACE)) {
        // Sprite coordinates are back-buffer pixels with the origin at the
        // top-left of the viewport. The half-pixel offset cancels Direct3D 9's
        // pixel-centre convention, so a w × h quad at integer (x, y) covers
        // exactly pixels x..x+w-1 and y..y+h-1.
        D3DVIEWPORT9 vp;
        if (SUCCEEDED(device_->GetViewport(&vp))) {
            D3DXMATRIX identity;
            D3DXMatrixIdentity(&identity);
            D3DXMATRIX projection;
            D3DXMatrixOrthoOffCenterLH(&projection, float(vp.X) + 0.5f, float(vp.X + vp.Width) + 0.5f,
                                       float(vp.Y + vp.Height) + 0.5f, float(vp.Y) + 0.5f, vp.MinZ, vp.MaxZ);
            device_->SetTransform(D3DTS_WORLD, &identity);
            device_->SetTransform(D3DTS_VIEW, &identity);
            device_->SetTransform(D3DTS_PROJECTION, &projection);
        }
    }
}

void Sprite::DropQueue()
{
    for (size_t i = 0; i < queued_; ++i) {
        textures_[i]->Release();
        textures_[i] = nullptr;
    }
    queued_ = 0;
}

void Sprite::DropSavedObjects()
{
    if (savedTexture_)
        savedTexture_->Release();
    savedTexture_ = nullptr;
    savedTextureOk_ = false;
    if (savedStream_)
        savedStream_->Release();
    savedStream_ = nullptr;
    savedStreamOk_ = false;
}

}  // namespace platform::d3dx9

HRESULT WINAPI D3DXCreateSprite(LPDIRECT3DDEVICE9 pDevice, LPD3DXSPRITE* ppSprite)
{
    if (!pDevice || !ppSprite)
        return D3DERR_INVALIDCALL;
    *ppSprite = nullptr;
    try {
        *ppSprite = new platform::d3dx9::Sprite(pDevice);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
