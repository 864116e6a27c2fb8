#include "windows/forward_dinput8.h"

#include "com/com_object.h"
#include "windows/dinput8_methods.h"
#include "windows/stand_in.h"

namespace platform::windows {
namespace {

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
    *device = NewStandIn<InputDevice>(real);
    return *device ? hr : DIERR_OUTOFMEMORY;
}

}  // namespace

IDirectInput8A* WrapDirectInput(IDirectInput8A* real)
{
    return NewStandIn<DirectInput>(real);
}

}  // namespace platform::windows
