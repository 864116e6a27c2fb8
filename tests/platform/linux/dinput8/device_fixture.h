// The platform's keyboard and mouse devices set up as the game sets them up,
// for a shown window on SDL's offscreen driver.
#pragma once

#include "headless_window.h"

#include <dinput.h>
#include <windows.h>

#include <gtest/gtest.h>

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = headless::CreateShownWindow();
        if (!window)
            GTEST_SKIP() << "no SDL video driver can make an OpenGL window here: " << SDL_GetError();
        ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A,
                                     reinterpret_cast<void**>(&input), nullptr),
                  DI_OK);
        ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
        ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
        ASSERT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY), DI_OK);
        ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &mouse, nullptr), DI_OK);
        ASSERT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DI_OK);
        ASSERT_EQ(mouse->SetCooperativeLevel(window, DISCL_EXCLUSIVE | DISCL_FOREGROUND), DI_OK);
    }
    void TearDown() override
    {
        if (keyboard)
            keyboard->Release();
        if (mouse)
            mouse->Release();
        if (input)
            input->Release();
        headless::Close(window);
    }

    static DIPROPDWORD AxisMode(DWORD mode)
    {
        DIPROPDWORD property{};
        property.diph.dwSize = sizeof(DIPROPDWORD);
        property.diph.dwHeaderSize = sizeof(DIPROPHEADER);
        property.diph.dwHow = DIPH_DEVICE;
        property.dwData = mode;
        return property;
    }

    HRESULT ReadMouse(DIMOUSESTATE2& state) { return mouse->GetDeviceState(sizeof state, &state); }

    HWND window = nullptr;
    IDirectInput8A* input = nullptr;
    IDirectInputDevice8A* keyboard = nullptr;
    IDirectInputDevice8A* mouse = nullptr;
};
