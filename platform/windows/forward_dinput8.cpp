#include "windows/forward_dinput8.h"

#include "com/com_object.h"
#include "demo/demo_session.h"
#include "interfaces/dinput8_methods.h"
#include "windows/stand_in.h"

namespace platform::windows {
namespace {

// During demo playback Acquire and GetDeviceState answer from the demo, as
// on Linux: the system's device is neither acquired nor read. During
// recording the demo keeps what the system's device answered.
class InputDevice final : public com::Object<IDirectInputDevice8A> {
public:
    // `device`: the system mouse or else the keyboard, by the identifier the
    // device was created with.
    InputDevice(IDirectInputDevice8A* real, demo::InputDevice device) : real_(real), device_(device) {}

    VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS(VALDRUNE_FORWARD, VALDRUNE_OWN)

private:
    ~InputDevice() override { real_->Release(); }
    bool Implements(REFIID riid) override
    {
        return com::IsUnknown(riid) || IsEqualGUID(riid, IID_IDirectInputDevice8A);
    }

    IDirectInputDevice8A* real_;
    demo::InputDevice device_;
};

HRESULT InputDevice::Acquire()
{
    HRESULT result;
    if (demo::PlayCall(device_, demo::InputCall::kAcquire, nullptr, 0, result))
        return result;
    result = real_->Acquire();
    demo::RecordCall(device_, demo::InputCall::kAcquire, result, nullptr, 0);
    return result;
}

HRESULT InputDevice::GetDeviceState(DWORD size, LPVOID data)
{
    if (!data)
        return DIERR_INVALIDPARAM;
    HRESULT result;
    if (demo::PlayCall(device_, demo::InputCall::kGetState, data, size, result))
        return result;
    result = real_->GetDeviceState(size, data);
    demo::RecordCall(device_, demo::InputCall::kGetState, result, data, size);
    return result;
}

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
    const demo::InputDevice kind =
        IsEqualGUID(guid, GUID_SysMouse) ? demo::InputDevice::kMouse : demo::InputDevice::kKeyboard;
    *device = NewStandIn<InputDevice>(real, kind);
    return *device ? hr : DIERR_OUTOFMEMORY;
}

}  // namespace

IDirectInput8A* WrapDirectInput(IDirectInput8A* real)
{
    return NewStandIn<DirectInput>(real);
}

}  // namespace platform::windows
