#include "dinput8/direct_input.h"

#include "dinput8/input_backend.h"
#include "dinput8/input_device.h"
#include "dinput8/input_state.h"
#include "extras/layer.h"
#include "win32/window_registry.h"

namespace platform::dinput8 {

namespace {

void ForegroundChanged(HWND previous, HWND current)
{
    // Iterates a copy: letting go of the mouse reaches the backend, which may
    // report more input while this runs.
    const std::vector<InputDevice*> devices = InputState::Instance().Devices();
    for (InputDevice* device : devices) device->OnForegroundChanged(current);
}

}  // namespace

DirectInput::DirectInput()
{
    win32::WindowRegistry::Instance().AddForegroundListener(ForegroundChanged);
}

bool DirectInput::Implements(REFIID riid)
{
    return com::IsUnknown(riid) || riid == IID_IDirectInput8A;
}

HRESULT DirectInput::CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice, LPUNKNOWN pUnkOuter)
{
    if (!lplpDirectInputDevice)
        return DIERR_INVALIDPARAM;
    *lplpDirectInputDevice = nullptr;
    if (pUnkOuter)
        return DIERR_NOAGGREGATION;
    if (rguid == GUID_SysKeyboard)
        *lplpDirectInputDevice = new InputDevice(InputDevice::Kind::Keyboard);
    else if (rguid == GUID_SysMouse)
        *lplpDirectInputDevice = new InputDevice(InputDevice::Kind::Mouse);
    else
        return DIERR_DEVICENOTREG;
    return DI_OK;
}

}  // namespace platform::dinput8

HRESULT WINAPI DirectInput8Create(HINSTANCE hinst, DWORD dwVersion, REFIID riidltf, LPVOID* ppvOut, LPUNKNOWN punkOuter)
{
    if (!ppvOut)
        return DIERR_INVALIDPARAM;
    *ppvOut = nullptr;
    if (punkOuter)
        return DIERR_NOAGGREGATION;
    if (!hinst)
        return DIERR_INVALIDPARAM;
    if (dwVersion < 0x0800)
        return DIERR_OLDDIRECTINPUTVERSION;
    if (dwVersion > 0x0800)
        return DIERR_BETADIRECTINPUTVERSION;
    if (riidltf != IID_IDirectInput8A && riidltf != IID_IUnknown)
        return DIERR_NOINTERFACE;
    IDirectInput8A* input =
        platform::extras::WrapDirectInput(new platform::dinput8::DirectInput(), platform::dinput8::PumpInputEvents);
    *ppvOut = input;
    return input ? DI_OK : DIERR_OUTOFMEMORY;
}
