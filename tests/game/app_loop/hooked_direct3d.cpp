#include "hooked_direct3d.h"

#include "interfaces/direct3d9_methods.h"
#include "interfaces/method_table.h"

namespace apploop {

namespace {

Hook& CurrentHook()
{
    static Hook hook;
    return hook;
}

int createCount = 0;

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

// Every method of our d3d9.h: the hook hears its name, then the recording
// device answers it.
#define VALDRUNE_HOOKED_METHOD(Return, Name, Parameters, Arguments) \
    Return STDMETHODCALLTYPE Name Parameters override               \
    {                                                               \
        hook_(#Name);                                               \
        return inner_.Name Arguments;                               \
    }
    VALDRUNE_IDIRECT3DDEVICE9_METHODS(VALDRUNE_HOOKED_METHOD, VALDRUNE_NO_METHOD)
#undef VALDRUNE_HOOKED_METHOD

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

// The one Direct3D object every Direct3DCreate9 hands out.
testsupport::RecordingDirect3D& Direct3D()
{
    static testsupport::RecordingDirect3D direct3d([] { return new HookedDevice(Device(), CurrentHook()); });
    return direct3d;
}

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
    return Direct3D().Creations();
}

void FailNextDeviceCreations(int count)
{
    Direct3D().FailCreations(count, D3DERR_NOTAVAILABLE);
}

}  // namespace apploop

// Defined in the program itself, this Direct3DCreate9 is the one linked: the
// platform library's (d3d9/direct3d_create.cpp) is then never taken.
IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion)
{
    ++apploop::createCount;
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    apploop::Direct3D().AddRef();
    return &apploop::Direct3D();
}
