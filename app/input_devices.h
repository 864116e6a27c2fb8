#pragma once

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>
#include <windows.h>

// One byte per DirectInput key code; a key is down while bit 0x80 is set.
struct KeyboardState {
    BYTE keys[256];

    bool IsDown(int keyCode) const { return (keys[keyCode] & 0x80) != 0; }
};
static_assert(sizeof(KeyboardState) == 256, "the keyboard data format is 256 bytes");

// The mouse data format with eight buttons: relative movement since the
// previous read, then one byte per button.
struct MouseState {
    LONG lX;
    LONG lY;
    LONG lZ;
    BYTE rgbButtons[8];
};
static_assert(sizeof(MouseState) == 20, "the mouse data format is 20 bytes");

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
