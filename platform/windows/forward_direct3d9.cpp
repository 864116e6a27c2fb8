#include "windows/forward_direct3d9.h"

#include "com/com_object.h"
#include "demo/demo_session.h"
#include "extras/presentation.h"
#include "interfaces/direct3d9_methods.h"
#include "interfaces/fvf_layout.h"
#include "windows/present_hook.h"
#include "windows/stand_in.h"

#include <atomic>
#include <vector>

namespace platform::windows {
namespace {

std::atomic<PresentHook> presentHook{nullptr};
unsigned long long framesPresented = 0;  // Present calls so far

// Calls `call` with a copy of the `count` presentation parameters at `params`
// whose presentation intervals follow the vertical-sync setting, then gives
// the caller back what the call filled in, but its own intervals.
template <class Call>
HRESULT WithSettingsInterval(D3DPRESENT_PARAMETERS* params, UINT count, Call call)
{
    if (!params)
        return call(params);
    std::vector<D3DPRESENT_PARAMETERS> adjusted;
    try {
        adjusted.assign(params, params + count);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    for (D3DPRESENT_PARAMETERS& p : adjusted)
        p.PresentationInterval = d3d9::presentation::IntervalFor(p.PresentationInterval);
    const HRESULT hr = call(adjusted.data());
    for (UINT i = 0; i < count; ++i) {
        const UINT asked = params[i].PresentationInterval;
        params[i] = adjusted[i];
        params[i].PresentationInterval = asked;
    }
    return hr;
}

class Direct3D final : public com::Object<IDirect3D9> {
public:
    explicit Direct3D(IDirect3D9* real) : real_(real) {}

    VALDRUNE_IDIRECT3D9_METHODS(VALDRUNE_FORWARD, VALDRUNE_OWN)

private:
    ~Direct3D() override { real_->Release(); }
    bool Implements(REFIID riid) override { return com::IsUnknown(riid) || IsEqualGUID(riid, IID_IDirect3D9); }

    IDirect3D9* real_;
};

class Device final : public com::Object<IDirect3DDevice9> {
public:
    // Holds a reference on `direct3d` as long as it lives; `heads` is the
    // number of presentation parameters Reset takes.
    Device(IDirect3DDevice9* real, Direct3D* direct3d, UINT heads) : direct3d_(direct3d), real_(real), heads_(heads)
    {
        direct3d_->AddRef();
    }

    VALDRUNE_IDIRECT3DDEVICE9_METHODS(VALDRUNE_FORWARD, VALDRUNE_OWN)

private:
    ~Device() override
    {
        real_->Release();
        direct3d_->Release();
    }
    bool Implements(REFIID riid) override { return com::IsUnknown(riid) || IsEqualGUID(riid, IID_IDirect3DDevice9); }

    // Adds a draw the system's device took to the demo's frame digest, as
    // the Linux device does: the world transform, the type and the number
    // of vertices or indices drawn.
    void NoteDraw(D3DPRIMITIVETYPE type, uint64_t count);
    // The size of a vertex of the current vertex format.
    UINT VertexSize();

    Direct3D* direct3d_;
    IDirect3DDevice9* real_;
    UINT heads_;
};

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice9** device)
{
    // A demo that cannot be played ends the program here, before any frame.
    demo::Start();
    if (!device || !presentationParameters)
        return real_->CreateDevice(adapter, type, focusWindow, behaviorFlags, presentationParameters, device);
    // A device over a group of adapters takes parameters for each of them.
    UINT heads = 1;
    D3DCAPS9 caps{};
    if ((behaviorFlags & D3DCREATE_ADAPTERGROUP_DEVICE) && SUCCEEDED(real_->GetDeviceCaps(adapter, type, &caps)) &&
        caps.NumberOfAdaptersInGroup > 1)
        heads = caps.NumberOfAdaptersInGroup;
    IDirect3DDevice9* real = nullptr;
    const HRESULT hr = WithSettingsInterval(presentationParameters, heads, [&](D3DPRESENT_PARAMETERS* params) {
        return real_->CreateDevice(adapter, type, focusWindow, behaviorFlags, params, &real);
    });
    *device = nullptr;
    if (FAILED(hr) || !real)
        return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    *device = NewStandIn<Device>(real, this, heads);
    return *device ? hr : E_OUTOFMEMORY;
}

HRESULT Device::GetDirect3D(IDirect3D9** direct3d)
{
    if (!direct3d)
        return D3DERR_INVALIDCALL;
    direct3d_->AddRef();
    *direct3d = direct3d_;
    return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* presentationParameters)
{
    return WithSettingsInterval(presentationParameters, heads_,
                                [this](D3DPRESENT_PARAMETERS* params) { return real_->Reset(params); });
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const RGNDATA* dirtyRegion)
{
    if (const PresentHook hook = presentHook.load())
        hook(real_, ++framesPresented);
    d3d9::presentation::HoldFrame();
    const HRESULT hr = real_->Present(sourceRect, destRect, destWindowOverride, dirtyRegion);
    if (SUCCEEDED(hr)) {
        d3d9::presentation::FrameShown();
        demo::FrameEnd();
    }
    return hr;
}

void Device::NoteDraw(D3DPRIMITIVETYPE type, uint64_t count)
{
    D3DMATRIX world{};
    if (FAILED(real_->GetTransform(D3DTS_WORLD, &world)))
        world = D3DMATRIX{};
    demo::NoteDraw(world, uint32_t(type), uint32_t(count));
}

UINT Device::VertexSize()
{
    DWORD fvf = 0;
    if (FAILED(real_->GetFVF(&fvf)))
        return 0;
    return d3d9::DescribeFvf(fvf).size;
}

// The draws note what they drew for a demo only when the system's device
// took them, and draws of no primitives not at all, as on Linux.
HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    const HRESULT hr = real_->DrawPrimitive(type, startVertex, primitiveCount);
    const uint64_t count = d3d9::ElementsForPrimitives(type, primitiveCount);
    if (SUCCEEDED(hr) && count > 0 && demo::Active())
        NoteDraw(type, count);
    return hr;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                                     UINT startIndex, UINT primitiveCount)
{
    const HRESULT hr =
        real_->DrawIndexedPrimitive(type, baseVertexIndex, minVertexIndex, numVertices, startIndex, primitiveCount);
    const uint64_t count = d3d9::ElementsForPrimitives(type, primitiveCount);
    if (SUCCEEDED(hr) && count > 0 && demo::Active())
        NoteDraw(type, count);
    return hr;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData, UINT vertexStride)
{
    const HRESULT hr = real_->DrawPrimitiveUP(type, primitiveCount, vertexData, vertexStride);
    const uint64_t count = d3d9::ElementsForPrimitives(type, primitiveCount);
    if (SUCCEEDED(hr) && count > 0 && demo::Active()) {
        demo::NoteVertices(vertexData, uint32_t(count), vertexStride, VertexSize());
        NoteDraw(type, count);
    }
    return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices,
                                       UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                       const void* vertexData, UINT vertexStride)
{
    const HRESULT hr = real_->DrawIndexedPrimitiveUP(type, minVertexIndex, numVertices, primitiveCount, indexData,
                                                     indexFormat, vertexData, vertexStride);
    const uint64_t count = d3d9::ElementsForPrimitives(type, primitiveCount);
    if (SUCCEEDED(hr) && count > 0 && demo::Active()) {
        demo::NoteVertices(static_cast<const uint8_t*>(vertexData) + size_t(minVertexIndex) * vertexStride, numVertices,
                           vertexStride, VertexSize());
        demo::NoteIndices(indexData, uint32_t(count), indexFormat == D3DFMT_INDEX32);
        NoteDraw(type, count);
    }
    return hr;
}

}  // namespace

void SetPresentHook(PresentHook hook)
{
    presentHook.store(hook);
}

IDirect3D9* WrapDirect3D(IDirect3D9* real)
{
    return NewStandIn<Direct3D>(real);
}

}  // namespace platform::windows
