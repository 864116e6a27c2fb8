#include "hooked_direct3d.h"

namespace apploop {

namespace {

Hook& CurrentHook()
{
    static Hook hook;
    return hook;
}

int createCount = 0;
int failingCreations = 0;

std::vector<DeviceCreation>& Creations()
{
    static std::vector<DeviceCreation> creations;
    return creations;
}

class HookedDevice final : public IDirect3DDevice9 {
public:
    HookedDevice(testsupport::RecordingDevice& inner, Hook& hook) : inner_(inner), hook_{hook} {}
    HookedDevice(const HookedDevice&) = delete;
    HookedDevice& operator=(const HookedDevice&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (riid != IID_IUnknown)
            return E_NOINTERFACE;
        AddRef();
        *ppvObject = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

#include "hooked_device_methods.inc"

private:
    ~HookedDevice() = default;

    struct CallHook {
        Hook& hook;
        void operator()(const char* method) const
        {
            if (hook)
                hook(method);
        }
    };

    testsupport::RecordingDevice& inner_;
    CallHook hook_;
    ULONG references_ = 1;
};

class HookedDirect3D final : public IDirect3D9 {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    UINT STDMETHODCALLTYPE GetAdapterCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                           D3DPRESENT_PARAMETERS* pPresentationParameters,
                                           IDirect3DDevice9** ppReturnedDeviceInterface) override
    {
        DeviceCreation creation;
        creation.adapter = Adapter;
        creation.type = DeviceType;
        creation.focusWindow = hFocusWindow;
        creation.behaviour = BehaviorFlags;
        creation.hasParameters = pPresentationParameters != nullptr;
        if (pPresentationParameters)
            creation.parameters = *pPresentationParameters;
        Creations().push_back(creation);

        if (!ppReturnedDeviceInterface || !pPresentationParameters)
            return D3DERR_INVALIDCALL;
        if (failingCreations > 0) {
            --failingCreations;
            *ppReturnedDeviceInterface = nullptr;
            return D3DERR_NOTAVAILABLE;
        }
        *ppReturnedDeviceInterface = new HookedDevice(Device(), CurrentHook());
        return D3D_OK;
    }

private:
    ~HookedDirect3D() = default;

    ULONG references_ = 1;
};

}  // namespace

testsupport::RecordingDevice& Device()
{
    static testsupport::RecordingDevice device;
    return device;
}

void SetHook(Hook hook)
{
    CurrentHook() = std::move(hook);
}

int CreateCount()
{
    return createCount;
}

const std::vector<DeviceCreation>& DeviceCreations()
{
    return Creations();
}

void FailNextDeviceCreations(int count)
{
    failingCreations = count;
}

}  // namespace apploop

// Defined in the program itself, this Direct3DCreate9 is the one linked: the
// platform library's (d3d9/direct3d_create.cpp) is then never taken.
IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion)
{
    ++apploop::createCount;
    return sdkVersion == D3D_SDK_VERSION ? new apploop::HookedDirect3D() : nullptr;
}
