#pragma once

// The snapshots of the keyboard and the mouse that the game reads once per
// frame. This header includes nothing of the game, so the scene and the
// actors take it without depending on the input devices themselves.

#define DIRECTINPUT_VERSION 0x0800
#include <dinput.h>
#include <windows.h>

// One byte per DirectInput key code (DIK_*); a key is down while bit 0x80 is set.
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
