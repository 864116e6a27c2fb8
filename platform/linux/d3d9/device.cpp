#include "d3d9/device.h"

#include "d3d9/device_testing.h"
#include "d3d9/direct3d9.h"
#include "d3d9/index_buffer.h"
#include "d3d9/present_parameters.h"
#include "d3d9/texture.h"
#include "d3d9/vertex_buffer.h"
#include "extras/layer.h"
#include "log/log.h"

#include <algorithm>
#include <new>

namespace platform::d3d9 {
namespace {

constexpr UINT kMaxBackBufferSize = 16384;
constexpr DWORD kMaxClearRects = 64;

bool HasDepthBuffer(const D3DPRESENT_PARAMETERS& params)
{
    return params.EnableAutoDepthStencil != FALSE;
}

// The depth buffer is always 16-bit depth only; a format asked with stencil
// bits still lets stencil be cleared, to nothing.
bool HasStencil(const D3DPRESENT_PARAMETERS& params)
{
    return HasDepthBuffer(params) && params.AutoDepthStencilFormat == D3DFMT_D24S8;
}

}  // namespace

HRESULT Device::Create(IDirect3D9* direct3d, D3DDEVTYPE type, std::unique_ptr<Renderer> renderer,
                       const D3DPRESENT_PARAMETERS& params, Device** out)
{
    *out = nullptr;
    const HRESULT hr = renderer->CreateBackBuffer(params.BackBufferWidth, params.BackBufferHeight,
                                                  params.BackBufferFormat, HasDepthBuffer(params));
    if (FAILED(hr))
        return hr;
    renderer->SetPresentationInterval(params.PresentationInterval);
    Device* device = new (std::nothrow) Device(direct3d, type, std::move(renderer), params);
    if (!device)
        return E_OUTOFMEMORY;
    *out = device;
    return D3D_OK;
}

Device::Device(IDirect3D9* direct3d, D3DDEVTYPE type, std::unique_ptr<Renderer> renderer,
               const D3DPRESENT_PARAMETERS& params)
    : direct3d_(direct3d), type_(type), renderer_(std::move(renderer)), params_(params)
{
    direct3d_->AddRef();
    RestoreDefaults();
}

Device::~Device()
{
    renderer_.reset();
    direct3d_->Release();
}

bool Device::Implements(REFIID riid)
{
    return platform::com::IsUnknown(riid) || IsEqualGUID(riid, IID_IDirect3DDevice9);
}

void Device::LastReleased()
{
    // Bound resources hold no reference to us, so this cannot recurse into
    // a second delete; the flag keeps ResourceDestroyed from deleting while
    // the bindings are being dropped.
    releasing_ = true;
    ReleaseBindings();
    releasing_ = false;
    if (liveResources_ == 0)
        delete this;
}

void Device::ResourceDestroyed()
{
    --liveResources_;
    if (liveResources_ == 0 && References() == 0 && !releasing_)
        delete this;
}

void Device::ReleaseBindings()
{
    for (Texture*& texture : state_.textures) {
        if (texture) {
            Texture* old = texture;
            texture = nullptr;
            old->Release();
        }
    }
    if (state_.stream) {
        VertexBuffer* old = state_.stream;
        state_.stream = nullptr;
        old->Release();
    }
    if (state_.indices) {
        IndexBuffer* old = state_.indices;
        state_.indices = nullptr;
        old->Release();
    }
    state_.streamOffset = 0;
    state_.streamStride = 0;
}

void Device::RestoreDefaults()
{
    state_.SetDefaults(HasDepthBuffer(params_), params_.BackBufferWidth, params_.BackBufferHeight);
    layoutFvf_ = 0;
    layout_ = FvfLayout{};
}

HRESULT Device::TestCooperativeLevel()
{
    return lost_ ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT Device::GetDirect3D(IDirect3D9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    direct3d_->AddRef();
    *out = direct3d_;
    return D3D_OK;
}

// Reset loses all state: every state, transform, the material, the viewport and
// every binding go back to their initial values.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    HRESULT hr = CheckPresentParameters(*params);
    if (FAILED(hr))
        return hr;
    D3DPRESENT_PARAMETERS completed = *params;
    UINT clientWidth = 0, clientHeight = 0;
    const bool hasClient = renderer_->ClientSize(clientWidth, clientHeight);
    hr = CompletePresentParameters(completed, hasClient, clientWidth, clientHeight, kMaxBackBufferSize);
    if (FAILED(hr))
        return hr;
    hr = renderer_->CreateBackBuffer(completed.BackBufferWidth, completed.BackBufferHeight, completed.BackBufferFormat,
                                     HasDepthBuffer(completed));
    if (FAILED(hr)) {
        // The old back buffer is gone: the device is lost until a Reset succeeds.
        lost_ = true;
        return hr;
    }
    lost_ = false;
    renderer_->SetPresentationInterval(completed.PresentationInterval);
    // The window stays the one the device was created for.
    if (!completed.hDeviceWindow)
        completed.hDeviceWindow = params_.hDeviceWindow;
    params_ = completed;
    *params = completed;
    ReleaseBindings();
    RestoreDefaults();
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Present(const RECT* source, const RECT* dest, HWND overrideWindow, const RGNDATA* dirtyRegion)
{
    if (inScene_)
        return D3DERR_INVALIDCALL;
    if ((overrideWindow && overrideWindow != params_.hDeviceWindow) || dirtyRegion) {
        static std::atomic<bool> once{false};
        LogOnce(once, "Present shows the frame in the device window, whole, whatever window or region is named");
    }
    for (const RECT* r : {source, dest}) {
        if (r && (r->left >= r->right || r->top >= r->bottom))
            return D3DERR_INVALIDCALL;
    }
    if (lost_)
        return D3DERR_DEVICELOST;
    return renderer_->Present(source, dest);
}

HRESULT Device::BeginScene()
{
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

// Clears the viewport, or the parts of the given rectangles inside it.
HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD)
{
    if ((count > 0 && !rects) || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) != 0)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_ZBUFFER) && !HasDepthBuffer(params_))
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !HasStencil(params_))
        return D3DERR_INVALIDCALL;
    flags &= ~DWORD(D3DCLEAR_STENCIL);
    if (flags == 0 || lost_)
        return D3D_OK;
    const D3DVIEWPORT9& vp = state_.viewport;
    if (count == 0 || !rects) {
        renderer_->Clear(state_, nullptr, 0, flags, color, std::clamp(z, 0.0f, 1.0f));
        return D3D_OK;
    }
    D3DRECT clipped[kMaxClearRects];
    DWORD kept = 0;
    for (DWORD i = 0; i < count; ++i) {
        D3DRECT r = rects[i];
        r.x1 = std::max<LONG>(r.x1, LONG(vp.X));
        r.y1 = std::max<LONG>(r.y1, LONG(vp.Y));
        r.x2 = std::min<LONG>(r.x2, LONG(vp.X + vp.Width));
        r.y2 = std::min<LONG>(r.y2, LONG(vp.Y + vp.Height));
        if (r.x1 >= r.x2 || r.y1 >= r.y2)
            continue;
        clipped[kept++] = r;
        if (kept == kMaxClearRects) {
            renderer_->Clear(state_, clipped, kept, flags, color, std::clamp(z, 0.0f, 1.0f));
            kept = 0;
        }
    }
    if (kept > 0)
        renderer_->Clear(state_, clipped, kept, flags, color, std::clamp(z, 0.0f, 1.0f));
    return D3D_OK;
}

bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, UINT& width, UINT& height)
{
    // The program holds the layer's object; ours is behind it.
    device = extras::InnerDevice(device);
    return device && static_cast<Device*>(device)->GetRenderer().ReadBackBuffer(pixels, width, height);
}

std::string DescribeRenderer(IDirect3DDevice9* device)
{
    device = extras::InnerDevice(device);
    return device ? static_cast<Device*>(device)->GetRenderer().Describe() : "";
}

}  // namespace platform::d3d9
