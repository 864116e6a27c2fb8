// The layer's Direct3D object and device (extras/layer.h).
#include "demo/demo_session.h"
#include "extras/forwarding.h"
#include "extras/layer.h"
#include "extras/presentation.h"
#include "interfaces/fvf_layout.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace platform::extras {
namespace {

std::atomic<PresentHook> presentHook{nullptr};
unsigned long long framesPresented = 0;  // Present calls since a hook was set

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

class Device;

// The layer's devices, for InnerDevice. Never destroyed, so that a device
// may still go while the process ends.
std::mutex& DevicesLock()
{
    static std::mutex* lock = new std::mutex();
    return *lock;
}

std::vector<Device*>& Devices()
{
    static std::vector<Device*>* devices = new std::vector<Device*>();
    return *devices;
}

class Direct3D final : public ForwardingDirect3D9 {
public:
    Direct3D(IDirect3D9* inner, DeviceHook onDevice) : ForwardingDirect3D9(inner), onDevice_(onDevice) {}

    HRESULT STDMETHODCALLTYPE CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                           D3DPRESENT_PARAMETERS* presentationParameters,
                                           IDirect3DDevice9** device) override;

private:
    // The number of presentation parameters a device takes: one for each
    // adapter of the group that a device over a group drives.
    UINT Heads(UINT adapter, D3DDEVTYPE type, DWORD behaviorFlags);

    DeviceHook onDevice_;
};

class Device final : public ForwardingDevice9 {
public:
    // Holds a reference on `direct3d` as long as it lives; `heads` is the
    // number of presentation parameters Reset takes.
    Device(IDirect3DDevice9* inner, Direct3D* direct3d, UINT heads, DeviceHook onDevice)
        : ForwardingDevice9(inner), direct3d_(direct3d), heads_(heads), onDevice_(onDevice)
    {
        direct3d_->AddRef();
        const std::lock_guard<std::mutex> hold(DevicesLock());
        Devices().push_back(this);
    }

    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D9** direct3d) override;
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* presentationParameters) override;
    HRESULT STDMETHODCALLTYPE Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                                      const RGNDATA* dirtyRegion) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                                   UINT numVertices, UINT startIndex, UINT primitiveCount) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                                              UINT vertexStride) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices,
                                                     UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                                     const void* vertexData, UINT vertexStride) override;

private:
    ~Device() override
    {
        {
            const std::lock_guard<std::mutex> hold(DevicesLock());
            std::vector<Device*>& devices = Devices();
            devices.erase(std::find(devices.begin(), devices.end(), this));
        }
        if (onDevice_)
            onDevice_(inner_, nullptr);
        direct3d_->Release();
    }

    // Whether a draw of `primitiveCount` primitives that the inner device
    // answered with `hr` counts for a demo.
    static bool Noted(HRESULT hr, UINT primitiveCount) { return SUCCEEDED(hr) && primitiveCount > 0 && demo::Active(); }
    // Adds a draw to the demo's frame digest: the world transform, the type
    // and the number of vertices or indices drawn.
    void NoteDraw(D3DPRIMITIVETYPE type, UINT primitiveCount);
    // The size of a vertex of the current vertex format.
    UINT VertexSize();

    Direct3D* direct3d_;
    UINT heads_;
    DeviceHook onDevice_;
};

UINT Direct3D::Heads(UINT adapter, D3DDEVTYPE type, DWORD behaviorFlags)
{
#ifdef D3DCREATE_ADAPTERGROUP_DEVICE
    D3DCAPS9 caps{};
    if ((behaviorFlags & D3DCREATE_ADAPTERGROUP_DEVICE) && SUCCEEDED(inner_->GetDeviceCaps(adapter, type, &caps)) &&
        caps.NumberOfAdaptersInGroup > 1)
        return caps.NumberOfAdaptersInGroup;
#endif
    return 1;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                               D3DPRESENT_PARAMETERS* presentationParameters, IDirect3DDevice9** device)
{
    // A demo that cannot be played ends the program here, before any frame.
    demo::Start();
    if (!device || !presentationParameters)
        return inner_->CreateDevice(adapter, type, focusWindow, behaviorFlags, presentationParameters, device);
    const UINT heads = Heads(adapter, type, behaviorFlags);
    IDirect3DDevice9* inner = nullptr;
    const HRESULT hr = WithSettingsInterval(presentationParameters, heads, [&](D3DPRESENT_PARAMETERS* params) {
        return inner_->CreateDevice(adapter, type, focusWindow, behaviorFlags, params, &inner);
    });
    *device = nullptr;
    if (FAILED(hr) || !inner)
        return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    Device* outer = NewOver<Device>(inner, this, heads, onDevice_);
    if (!outer)
        return E_OUTOFMEMORY;
    if (onDevice_)
        onDevice_(inner, outer);
    *device = outer;
    return hr;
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
                                [this](D3DPRESENT_PARAMETERS* params) { return inner_->Reset(params); });
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const RGNDATA* dirtyRegion)
{
    if (const PresentHook hook = presentHook.load())
        hook(inner_, ++framesPresented);
    d3d9::presentation::HoldFrame();
    const HRESULT hr = inner_->Present(sourceRect, destRect, destWindowOverride, dirtyRegion);
    if (SUCCEEDED(hr)) {
        d3d9::presentation::FrameShown();
        demo::FrameEnd();
    }
    return hr;
}

void Device::NoteDraw(D3DPRIMITIVETYPE type, UINT primitiveCount)
{
    D3DMATRIX world{};
    if (FAILED(inner_->GetTransform(D3DTS_WORLD, &world)))
        world = D3DMATRIX{};
    demo::NoteDraw(world, uint32_t(type), uint32_t(d3d9::ElementsForPrimitives(type, primitiveCount)));
}

UINT Device::VertexSize()
{
    DWORD fvf = 0;
    if (FAILED(inner_->GetFVF(&fvf)))
        return 0;
    return d3d9::DescribeFvf(fvf).size;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount)
{
    const HRESULT hr = inner_->DrawPrimitive(type, startVertex, primitiveCount);
    if (Noted(hr, primitiveCount))
        NoteDraw(type, primitiveCount);
    return hr;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices,
                                     UINT startIndex, UINT primitiveCount)
{
    const HRESULT hr =
        inner_->DrawIndexedPrimitive(type, baseVertexIndex, minVertexIndex, numVertices, startIndex, primitiveCount);
    if (Noted(hr, primitiveCount))
        NoteDraw(type, primitiveCount);
    return hr;
}

// The user-pointer draws add the vertices, and the indices, they drew from
// the program's memory.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData, UINT vertexStride)
{
    const HRESULT hr = inner_->DrawPrimitiveUP(type, primitiveCount, vertexData, vertexStride);
    if (Noted(hr, primitiveCount)) {
        const uint64_t count = d3d9::ElementsForPrimitives(type, primitiveCount);
        demo::NoteVertices(vertexData, uint32_t(count), vertexStride, VertexSize());
        NoteDraw(type, primitiveCount);
    }
    return hr;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices,
                                       UINT primitiveCount, const void* indexData, D3DFORMAT indexFormat,
                                       const void* vertexData, UINT vertexStride)
{
    const HRESULT hr = inner_->DrawIndexedPrimitiveUP(type, minVertexIndex, numVertices, primitiveCount, indexData,
                                                      indexFormat, vertexData, vertexStride);
    if (Noted(hr, primitiveCount)) {
        const uint64_t count = d3d9::ElementsForPrimitives(type, primitiveCount);
        demo::NoteVertices(static_cast<const uint8_t*>(vertexData) + size_t(minVertexIndex) * vertexStride, numVertices,
                           vertexStride, VertexSize());
        demo::NoteIndices(indexData, uint32_t(count), indexFormat == D3DFMT_INDEX32);
        NoteDraw(type, primitiveCount);
    }
    return hr;
}

}  // namespace

IDirect3D9* WrapDirect3D(IDirect3D9* inner, DeviceHook onDevice)
{
    return NewOver<Direct3D>(inner, onDevice);
}

IDirect3DDevice9* InnerDevice(IDirect3DDevice9* device)
{
    const std::lock_guard<std::mutex> hold(DevicesLock());
    for (Device* known : Devices()) {
        if (static_cast<IDirect3DDevice9*>(known) == device)
            return known->Inner();
    }
    return device;
}

void SetPresentHook(PresentHook hook)
{
    presentHook.store(hook);
}

}  // namespace platform::extras
