// The layer's DirectInput object and devices (extras/layer.h).
#include "demo/demo_session.h"
#include "extras/forwarding.h"
#include "extras/layer.h"

namespace platform::extras {
namespace {

// During demo playback Acquire and GetDeviceState answer from the demo: the
// inner device is neither acquired nor read. During recording the demo keeps
// what the inner device answered.
class InputDevice final : public ForwardingInputDevice8 {
public:
    // `device`: the system mouse or else the keyboard, by the identifier the
    // device was created with.
    InputDevice(IDirectInputDevice8A* inner, demo::InputDevice device, void (*onPlayedCall)())
        : ForwardingInputDevice8(inner), device_(device), onPlayedCall_(onPlayedCall)
    {
    }

    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override;

private:
    // Answers the call from the demo during playback.
    bool Played(demo::InputCall call, void* data, DWORD size, HRESULT& result);

    demo::InputDevice device_;
    void (*onPlayedCall_)();
};

class DirectInput final : public ForwardingDirectInput8 {
public:
    DirectInput(IDirectInput8A* inner, void (*onPlayedCall)())
        : ForwardingDirectInput8(inner), onPlayedCall_(onPlayedCall)
    {
    }

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer) override;

private:
    void (*onPlayedCall_)();
};

bool InputDevice::Played(demo::InputCall call, void* data, DWORD size, HRESULT& result)
{
    if (!demo::PlayCall(device_, call, data, size, result))
        return false;
    if (onPlayedCall_)
        onPlayedCall_();
    return true;
}

HRESULT InputDevice::Acquire()
{
    HRESULT result;
    if (Played(demo::InputCall::kAcquire, nullptr, 0, result))
        return result;
    result = inner_->Acquire();
    demo::RecordCall(device_, demo::InputCall::kAcquire, result, nullptr, 0);
    return result;
}

HRESULT InputDevice::GetDeviceState(DWORD size, LPVOID data)
{
    if (!data)
        return DIERR_INVALIDPARAM;
    HRESULT result;
    if (Played(demo::InputCall::kGetState, data, size, result))
        return result;
    result = inner_->GetDeviceState(size, data);
    demo::RecordCall(device_, demo::InputCall::kGetState, result, data, size);
    return result;
}

HRESULT DirectInput::CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* device, LPUNKNOWN outer)
{
    // An aggregated device belongs to its outer object: handed on as it is.
    if (!device || outer)
        return inner_->CreateDevice(guid, device, outer);
    IDirectInputDevice8A* inner = nullptr;
    const HRESULT hr = inner_->CreateDevice(guid, &inner, nullptr);
    *device = nullptr;
    if (FAILED(hr) || !inner)
        return FAILED(hr) ? hr : DIERR_GENERIC;
    const demo::InputDevice kind =
        IsEqualGUID(guid, GUID_SysMouse) ? demo::InputDevice::kMouse : demo::InputDevice::kKeyboard;
    *device = NewOver<InputDevice>(inner, kind, onPlayedCall_);
    return *device ? hr : DIERR_OUTOFMEMORY;
}

}  // namespace

IDirectInput8A* WrapDirectInput(IDirectInput8A* inner, void (*onPlayedCall)())
{
    return NewOver<DirectInput>(inner, onPlayedCall);
}

}  // namespace platform::extras
