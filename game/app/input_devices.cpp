#include "app/input_devices.h"

#include "app/startup_failure.h"

#include <cstdio>
#include <string>

namespace {

bool Check(HRESULT result, const char* step)
{
    if (SUCCEEDED(result))
        return true;
    char line[160];
    std::snprintf(line, sizeof line, "input devices: %s failed (error 0x%08lX)", step,
                  static_cast<unsigned long>(static_cast<DWORD>(result)));
    SetStartupFailure(line);
    return false;
}

// An acquisition refused only because the window is not in the foreground
// yet is no failure: ReadState acquires the device once it is.
bool AcquireOrDefer(IDirectInputDevice8A* device, const char* step)
{
    const HRESULT result = device->Acquire();
    return result == DIERR_OTHERAPPHASPRIO || Check(result, step);
}

}  // namespace

InputDevices::InputDevices() : directInput(nullptr), keyboard(nullptr), mouse(nullptr) {}

InputDevices::~InputDevices()
{
    Release();
}

bool InputDevices::Init(HINSTANCE instance, HWND window)
{
    if (!Check(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A,
                                  reinterpret_cast<void**>(&directInput), nullptr),
               "creating DirectInput") ||
        !Check(directInput->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), "creating the keyboard") ||
        !Check(keyboard->SetDataFormat(&c_dfDIKeyboard), "setting the keyboard data format") ||
        !Check(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY),
               "setting the keyboard cooperative level") ||
        !AcquireOrDefer(keyboard, "acquiring the keyboard") ||
        !Check(directInput->CreateDevice(GUID_SysMouse, &mouse, nullptr), "creating the mouse") ||
        !Check(mouse->SetDataFormat(&c_dfDIMouse2), "setting the mouse data format") ||
        !Check(mouse->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND),
               "setting the mouse cooperative level")) {
        Release();
        return false;
    }

    DIPROPDWORD axisMode;
    axisMode.diph.dwSize = sizeof(DIPROPDWORD);
    axisMode.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    axisMode.diph.dwObj = 0;
    axisMode.diph.dwHow = DIPH_DEVICE;
    axisMode.dwData = DIPROPAXISMODE_REL;
    if (!Check(mouse->SetProperty(DIPROP_AXISMODE, &axisMode.diph), "setting the mouse axis mode") ||
        !AcquireOrDefer(mouse, "acquiring the mouse")) {
        Release();
        return false;
    }
    return true;
}

void InputDevices::Release()
{
    if (keyboard) {
        keyboard->Release();
        keyboard = nullptr;
    }
    if (mouse) {
        mouse->Release();
        mouse = nullptr;
    }
    if (directInput) {
        directInput->Release();
        directInput = nullptr;
    }
}

bool InputDevices::Read(IDirectInputDevice8A* device, DWORD size, void* data)
{
    HRESULT result = device->GetDeviceState(size, data);
    if (result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED) {
        // Acquire fails for as long as the window is in the background.
        if (FAILED(device->Acquire()))
            return false;
        result = device->GetDeviceState(size, data);
    }
    return SUCCEEDED(result);
}

bool InputDevices::ReadState(KeyboardState& keys, MouseState& mouseState)
{
    if (!keyboard || !mouse)
        return false;
    if (!Read(keyboard, sizeof(KeyboardState), &keys))
        return false;
    return Read(mouse, sizeof(MouseState), &mouseState);
}
