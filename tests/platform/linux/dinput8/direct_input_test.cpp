#include "device_fixture.h"
#include "headless_window.h"
#include "sdl/sdl_input.h"

#include "app/input_devices.h"

#include <dinput.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KeyCodeTest, ScancodesMapToDirectInputKeyCodes)
{
    struct Case {
        SDL_Scancode scancode;
        BYTE dik;
    } const cases[] = {
        // The keys the game reads.
        {SDL_SCANCODE_W, 0x11},
        {SDL_SCANCODE_A, 0x1E},
        {SDL_SCANCODE_S, 0x1F},
        {SDL_SCANCODE_D, 0x20},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_ESCAPE, 0x01},
        // Main block, by position.
        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_P, 0x19},
        {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_M, 0x32},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_0, 0x0B},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_BACKSPACE, 0x0E},
        {SDL_SCANCODE_TAB, 0x0F},
        {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_CAPSLOCK, 0x3A},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
        {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_LALT, 0x38},
        // Number pad.
        {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_0, 0x52},
        {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_KP_MINUS, 0x4A},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        // Extended keys: E0-prefixed scan code + 0x80.
        {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_END, 0xCF},
        {SDL_SCANCODE_PAGEUP, 0xC9},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_RGUI, 0xDC},
        {SDL_SCANCODE_APPLICATION, 0xDD},
        {SDL_SCANCODE_PRINTSCREEN, 0xB7},
        {SDL_SCANCODE_PAUSE, 0xC5},
        {SDL_SCANCODE_MUTE, 0xA0},
        {SDL_SCANCODE_UNKNOWN, 0},
        {static_cast<SDL_Scancode>(SDL_NUM_SCANCODES), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::sdl::DikFromScancode(c.scancode), c.dik) << SDL_GetScancodeName(c.scancode);
}

TEST(KeyCodeTest, NoTwoKeysShareACodeExceptTheIsoHashKey)
{
    int owner[256] = {};
    for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
        const BYTE dik = platform::sdl::DikFromScancode(static_cast<SDL_Scancode>(s));
        if (dik == 0 || s == SDL_SCANCODE_NONUSHASH || s == SDL_SCANCODE_AUDIOMUTE)
            continue;
        EXPECT_EQ(owner[dik], 0) << SDL_GetScancodeName(static_cast<SDL_Scancode>(s)) << " and "
                                 << SDL_GetScancodeName(static_cast<SDL_Scancode>(owner[dik]));
        owner[dik] = s;
    }
}

TEST(DirectInputCreateTest, ChecksItsArguments)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    struct Case {
        HINSTANCE instance;
        DWORD version;
        const IID* iid;
        HRESULT result;
    } const cases[] = {
        {instance, 0x0800, &IID_IDirectInput8A, DI_OK},
        {instance, 0x0700, &IID_IDirectInput8A, DIERR_OLDDIRECTINPUTVERSION},
        {instance, 0x0900, &IID_IDirectInput8A, DIERR_BETADIRECTINPUTVERSION},
        {instance, 0x0800, &IID_IDirectInputDevice8A, DIERR_NOINTERFACE},
        {nullptr, 0x0800, &IID_IDirectInput8A, DIERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(DirectInput8Create(c.instance, c.version, *c.iid, &out, nullptr), c.result) << c.version;
        EXPECT_EQ(out != nullptr, c.result == DI_OK);
        if (out)
            static_cast<IDirectInput8A*>(out)->Release();
    }

    IDirectInput8A* input = nullptr;
    ASSERT_EQ(DirectInput8Create(instance, 0x0800, IID_IDirectInput8A, reinterpret_cast<void**>(&input), nullptr),
              DI_OK);
    IDirectInputDevice8A* device = reinterpret_cast<IDirectInputDevice8A*>(1);
    EXPECT_EQ(input->CreateDevice(IID_IUnknown, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    ASSERT_EQ(input->CreateDevice(GUID_SysMouse, &device, nullptr), DI_OK);
    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(input->Release(), 0u);
}

TEST_F(DeviceTest, CooperativeLevelCombinations)
{
    struct Case {
        DWORD flags;
        HRESULT keyboard;
    } const cases[] = {
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {DISCL_NONEXCLUSIVE | DISCL_BACKGROUND, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_FOREGROUND, DI_OK},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY, DI_OK},
        {DISCL_EXCLUSIVE | DISCL_BACKGROUND, DIERR_UNSUPPORTED},
        {DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        {DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
        {DISCL_FOREGROUND, DIERR_INVALIDPARAM},
        {0, DIERR_INVALIDPARAM},
        {DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | 0x100, DIERR_INVALIDPARAM},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyboard->SetCooperativeLevel(window, c.flags), c.keyboard) << std::hex << c.flags;
        EXPECT_EQ(mouse->SetCooperativeLevel(window, c.flags), c.keyboard) << std::hex << c.flags;
    }
    // A foreground level needs a window.
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND), E_HANDLE);
    EXPECT_EQ(keyboard->SetCooperativeLevel(nullptr, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
}

TEST_F(DeviceTest, FormatsSizesAndProperties)
{
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIMouse2), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIKeyboard), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
    // An identical copy of a predefined format is that format.
    DIDATAFORMAT copy = c_dfDIMouse;
    EXPECT_EQ(mouse->SetDataFormat(&copy), DI_OK);
    DIDATAFORMAT custom = c_dfDIMouse;
    custom.dwDataSize = 24;
    EXPECT_EQ(mouse->SetDataFormat(&custom), DIERR_UNSUPPORTED);

    struct Header {
        DWORD size, headerSize, object, how;
        HRESULT result;
    } const headers[] = {
        {20, 16, 0, DIPH_DEVICE, DI_OK},
        {16, 16, 0, DIPH_DEVICE, DIERR_INVALIDPARAM},
        {20, 12, 0, DIPH_DEVICE, DIERR_INVALIDPARAM},
        {20, 16, 0, DIPH_BYOFFSET, DIERR_INVALIDPARAM},
        {20, 16, 4, DIPH_DEVICE, DIERR_INVALIDPARAM},
    };
    for (const Header& h : headers) {
        DIPROPDWORD property = AxisMode(DIPROPAXISMODE_REL);
        property.diph.dwSize = h.size;
        property.diph.dwHeaderSize = h.headerSize;
        property.diph.dwObj = h.object;
        property.diph.dwHow = h.how;
        EXPECT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &property.diph), h.result) << h.size << " " << h.headerSize;
    }

    // Only the axis mode is supported.
    const DIPROPDWORD relative = AxisMode(DIPROPAXISMODE_REL);
    EXPECT_EQ(mouse->SetProperty(DIPROP_BUFFERSIZE, &relative.diph), DIERR_UNSUPPORTED);
    EXPECT_EQ(mouse->SetProperty(GUID_SysMouse, &relative.diph), DIERR_UNSUPPORTED);
    const DIPROPDWORD badMode = AxisMode(7);
    EXPECT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &badMode.diph), DIERR_INVALIDPARAM);

    // The mouse format sizes: 16 bytes for c_dfDIMouse, 20 for c_dfDIMouse2.
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    BYTE buffer[256] = {};
    EXPECT_EQ(mouse->GetDeviceState(20, buffer), DIERR_INVALIDPARAM);
    EXPECT_EQ(mouse->GetDeviceState(16, buffer), DI_OK);
    const DIPROPDWORD property = AxisMode(DIPROPAXISMODE_REL);
    EXPECT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &property.diph), DIERR_ACQUIRED);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DIERR_ACQUIRED);
    EXPECT_EQ(mouse->Unacquire(), DI_OK);
    EXPECT_EQ(mouse->SetDataFormat(&c_dfDIMouse2), DI_OK);

    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(255, buffer), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);
    EXPECT_EQ(keyboard->GetDeviceState(256, buffer), DI_OK);
}

TEST_F(DeviceTest, AcquisitionStates)
{
    BYTE keys[256];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), S_FALSE);
    EXPECT_EQ(keyboard->Unacquire(), DI_OK);
    EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);

    IDirectInputDevice8A* unformatted = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &unformatted, nullptr), DI_OK);
    EXPECT_EQ(unformatted->Acquire(), DIERR_INVALIDPARAM);
    unformatted->Release();

    // A foreground device cannot be acquired while its window is behind.
    ShowWindow(window, SW_MINIMIZE);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    ShowWindow(window, SW_RESTORE);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
}

TEST_F(DeviceTest, KeyboardSnapshotFollowsTheKeys)
{
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    headless::PushKey(window, SDL_SCANCODE_W, true);
    headless::PushKey(window, SDL_SCANCODE_SPACE, true);
    headless::PushKey(window, SDL_SCANCODE_UP, true);
    BYTE keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    for (int code = 0; code < 256; ++code) {
        const bool down = code == DIK_W || code == DIK_SPACE || code == DIK_UP;
        EXPECT_EQ(keys[code], down ? 0x80 : 0x00) << code;
    }
    headless::PushKey(window, SDL_SCANCODE_W, false);
    // A repeat changes nothing.
    headless::PushKey(window, SDL_SCANCODE_SPACE, true, true);
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(keys[DIK_W], 0x00);
    EXPECT_EQ(keys[DIK_SPACE], 0x80);
    // The key messages still reach the queue.
    MSG msg;
    int keyMessages = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        keyMessages += msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
    EXPECT_EQ(keyMessages, 5);
    headless::PushKey(window, SDL_SCANCODE_SPACE, false);
    headless::PushKey(window, SDL_SCANCODE_UP, false);
    headless::Discard();
}

TEST_F(DeviceTest, MouseMotionAccumulatesBetweenReads)
{
    headless::PushMotion(window, 50, 50);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    DIMOUSESTATE2 state;
    // Motion before the acquisition does not count.
    ASSERT_EQ(ReadMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 0);

    headless::PushMotion(window, 3, 4);
    headless::PushMotion(window, 2, -1);
    headless::PushWheel(window, 1);
    headless::PushWheel(window, -3);
    headless::PushButton(window, SDL_BUTTON_RIGHT, true);
    headless::PushButton(window, SDL_BUTTON_X2, true);
    ASSERT_EQ(ReadMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 5);
    EXPECT_EQ(state.lY, 3);
    EXPECT_EQ(state.lZ, -240);
    const BYTE buttons[8] = {0, 0x80, 0, 0, 0x80, 0, 0, 0};
    EXPECT_EQ(std::memcmp(state.rgbButtons, buttons, 8), 0);

    // Relative axes start again from zero after every read; buttons stay.
    ASSERT_EQ(ReadMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
    EXPECT_EQ(state.lZ, 0);
    EXPECT_EQ(state.rgbButtons[1], 0x80);

    // A failed read (wrong size) keeps the motion for the next good one.
    headless::PushMotion(window, -7, 0);
    EXPECT_EQ(mouse->GetDeviceState(4, &state), DIERR_INVALIDPARAM);
    ASSERT_EQ(ReadMouse(state), DI_OK);
    EXPECT_EQ(state.lX, -7);

    headless::PushButton(window, SDL_BUTTON_RIGHT, false);
    headless::PushButton(window, SDL_BUTTON_X2, false);
    ASSERT_EQ(ReadMouse(state), DI_OK);
    EXPECT_EQ(state.rgbButtons[1], 0);
}

TEST_F(DeviceTest, AbsoluteAxesKeepTheRunningTotal)
{
    const DIPROPDWORD property = AxisMode(DIPROPAXISMODE_ABS);
    ASSERT_EQ(mouse->SetProperty(DIPROP_AXISMODE, &property.diph), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    DIMOUSESTATE2 state;
    headless::PushMotion(window, 3, 1);
    ASSERT_EQ(ReadMouse(state), DI_OK);
    headless::PushMotion(window, 3, 1);
    ASSERT_EQ(ReadMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 6);
    EXPECT_EQ(state.lY, 2);
}

TEST_F(DeviceTest, ExclusiveMouseIsCapturedOnlyWhileAcquired)
{
    SDL_ClearError();
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    headless::Discard();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

TEST_F(DeviceTest, ForegroundLossUnacquiresUntilTheWindowIsBack)
{
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    headless::PushKey(window, SDL_SCANCODE_S, true);
    BYTE keys[256];
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    ASSERT_EQ(keys[DIK_S], 0x80);

    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    headless::PushMotion(window, 9, 9);
    DIMOUSESTATE2 state;
    // The loss is reported once, then the device is simply not acquired.
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
    EXPECT_EQ(ReadMouse(state), DIERR_INPUTLOST);
    EXPECT_EQ(ReadMouse(state), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(mouse->Acquire(), DI_OK);
    // S was released while the window was behind: not down any more, and the
    // motion made meanwhile is not reported.
    ASSERT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    EXPECT_EQ(keys[DIK_S], 0x00);
    ASSERT_EQ(ReadMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    headless::Discard();
}

TEST_F(DeviceTest, LossAndReturnBetweenReadsIsStillALoss)
{
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    BYTE keys[256];
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
    headless::Discard();
}

class InputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = headless::CreateShownWindow();
        if (!window)
            GTEST_SKIP() << "no SDL video driver can make an OpenGL window here: " << SDL_GetError();
    }
    void TearDown() override { headless::Close(window); }

    HWND window = nullptr;
};

TEST_F(InputDevicesTest, ReadsOnlyWhileTheWindowIsInFront)
{
    // Start in the background: initialisation still succeeds.
    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    headless::Discard();
    ASSERT_EQ(GetForegroundWindow(), nullptr);

    InputDevices devices;
    ASSERT_TRUE(devices.Init(GetModuleHandleA(nullptr), window));
    KeyboardState keys;
    MouseState mouse;
    EXPECT_FALSE(devices.ReadState(keys, mouse));

    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    headless::PushKey(window, SDL_SCANCODE_D, true);
    headless::PushMotion(window, 4, -2);
    headless::Discard();
    ASSERT_TRUE(devices.ReadState(keys, mouse));
    EXPECT_TRUE(keys.IsDown(DIK_D));
    EXPECT_FALSE(keys.IsDown(DIK_A));

    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(devices.ReadState(keys, mouse));
    EXPECT_FALSE(devices.ReadState(keys, mouse));

    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    headless::PushMotion(window, 6, 1);
    headless::Discard();
    ASSERT_TRUE(devices.ReadState(keys, mouse));
    EXPECT_FALSE(keys.IsDown(DIK_D));
    EXPECT_EQ(mouse.lX, 0);

    headless::PushMotion(window, 6, 1);
    ASSERT_TRUE(devices.ReadState(keys, mouse));
    EXPECT_EQ(mouse.lX, 6);
    EXPECT_EQ(mouse.lY, 1);
    devices.Release();
    devices.Release();
}

}  // namespace
