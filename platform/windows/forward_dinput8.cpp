#include "windows/forward_dinput8.h"

#include "com/com_object.h"
#include "windows/dinput8_methods.h"

#include <new>

namespace platform::windows {
namespace {

#define VALDRUNE_FORWARD(Return, Name, Parameters, Arguments) \
    Return STDMETHODCALLTYPE Name Parameters override         \
    {                                                         \
        return real_->Name Arguments;                         \
    }
#define VALDRUNE_OWN(Return, Name, Parameters, Arguments) Return STDMETHODCALLTYPE Name Parameters override;

class InputDevice final : public com::Object<IDirectInputDevice8A> {
public:
    explicit InputDevice(IDirectInputDevice8A* real) : real_(real) {}

    VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS(VALDRUNE_FORWARD, VALDRUNE_OWN)

private:
    ~InputDevice() override { real_->Release(); }
    bool Implements(REFIID riid) override
    {
        return com::IsUnknown(riid) || IsEqualGUID(riid, IID_IDirectInputDevice8A);
    }

    IDirectInputDevice8A* real_;
};

class DirectInput final : public com::Object<IDirectInput8A> {
public:
    explicit DirectInput(IDirectInput8A* real) : real_(real) {}

    VALDRUNE_IDIRECTINPUT8A_METHODS(VALDRUNE_FORWARD, VALDRUNE_OWN)

private:
    ~DirectInput() override { real_->Release(); }
    bool Implements(REFIID riid) override { return com::IsUnknown(riid) || IsEqualGUID(riid, IID_IDirectInput8A); }

    IDirectInput8A* real_;
};

#undef VALDRUNE_FORWARD
#undef VALDRUNE_OWN

HRESULT DirectInput::CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer)
{
    // An aggregated device belongs to its outer object: handed on as it is.
    if (!device || outer)
        return real_->CreateDevice(guid, device, outer);
    IDirectInputDevice8A* real = nullptr;
    const HRESULT hr = real_->CreateDevice(guid, &real, nullptr);
    *device = nullptr;
    if (FAILED(hr) || !real)
        return FAILED(hr) ? hr : DIERR_GENERIC;
    InputDevice* wrapper = new (std::nothrow) InputDevice(real);
    if (!wrapper) {
        real->Release();
        return DIERR_OUTOFMEMORY;
    }
    *device = wrapper;
    return hr;
}

}  // namespace

IDirectInput8A* WrapDirectInput(IDirectInput8A* real)
{
    DirectInput* wrapper = new (std::nothrow) DirectInput(real);
    if (!wrapper)
        real->Release();
    return wrapper;
}

}  // namespace platform::windows
