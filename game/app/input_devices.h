#pragma once

#include "app/input_state.h"

#include <dinput.h>
#include <windows.h>

// The system keyboard and mouse, read as immediate snapshots once per frame.
class InputDevices {
public:
    InputDevices();
    ~InputDevices();
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;

    bool Init(HINSTANCE instance, HWND window);
    void Release();
    // Both snapshots, or false when either device cannot be read now. A
    // device that lost its acquisition (the window left the foreground) is
    // acquired again here once the window is back in front.
    bool ReadState(KeyboardState& keys, MouseState& mouse);

private:
    static bool Read(IDirectInputDevice8A* device, DWORD size, void* data);

    IDirectInput8A* directInput;
    IDirectInputDevice8A* keyboard;
    IDirectInputDevice8A* mouse;
};
