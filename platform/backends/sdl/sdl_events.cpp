// The SDL event pump: window events and keys become window messages for the
// message queue, keys and mouse input update the DirectInput state.
//
// Implemented: close requests (WM_CLOSE), keys (WM_KEYDOWN/UP, WM_SYSKEYDOWN/UP
// while Alt is down), focus (WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS and the
// foreground window), minimise/maximise/restore and resizing (WM_SIZE),
// showing and hiding (WM_SHOWWINDOW), relative mouse motion, wheel and
// buttons, game controllers plugged in and out and their Back button
// (sdl_pad.h). Not implemented: mouse messages, WM_CHAR, WM_MOVE, WM_PAINT.
#include "sdl/sdl_events.h"

#include "dinput8/input_state.h"
#include "sdl/sdl_input.h"
#include "sdl/sdl_pad.h"
#include "sdl/sdl_test_pad.h"
#include "win32/window_registry.h"

#include <array>

namespace {

using platform::dinput8::InputState;
using platform::win32::WindowRegistry;

struct VirtualKey {
    SDL_Scancode scancode;
    UINT vk;
};

// Keys by position. Letters come from the key's label instead, as Windows
// derives them from the keyboard layout.
constexpr VirtualKey kVirtualKeys[] = {
    {SDL_SCANCODE_A, 'A'},
    {SDL_SCANCODE_B, 'B'},
    {SDL_SCANCODE_C, 'C'},
    {SDL_SCANCODE_D, 'D'},
    {SDL_SCANCODE_E, 'E'},
    {SDL_SCANCODE_F, 'F'},
    {SDL_SCANCODE_G, 'G'},
    {SDL_SCANCODE_H, 'H'},
    {SDL_SCANCODE_I, 'I'},
    {SDL_SCANCODE_J, 'J'},
    {SDL_SCANCODE_K, 'K'},
    {SDL_SCANCODE_L, 'L'},
    {SDL_SCANCODE_M, 'M'},
    {SDL_SCANCODE_N, 'N'},
    {SDL_SCANCODE_O, 'O'},
    {SDL_SCANCODE_P, 'P'},
    {SDL_SCANCODE_Q, 'Q'},
    {SDL_SCANCODE_R, 'R'},
    {SDL_SCANCODE_S, 'S'},
    {SDL_SCANCODE_T, 'T'},
    {SDL_SCANCODE_U, 'U'},
    {SDL_SCANCODE_V, 'V'},
    {SDL_SCANCODE_W, 'W'},
    {SDL_SCANCODE_X, 'X'},
    {SDL_SCANCODE_Y, 'Y'},
    {SDL_SCANCODE_Z, 'Z'},
    {SDL_SCANCODE_1, '1'},
    {SDL_SCANCODE_2, '2'},
    {SDL_SCANCODE_3, '3'},
    {SDL_SCANCODE_4, '4'},
    {SDL_SCANCODE_5, '5'},
    {SDL_SCANCODE_6, '6'},
    {SDL_SCANCODE_7, '7'},
    {SDL_SCANCODE_8, '8'},
    {SDL_SCANCODE_9, '9'},
    {SDL_SCANCODE_0, '0'},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_F1, VK_F1},
    {SDL_SCANCODE_F2, VK_F2},
    {SDL_SCANCODE_F3, VK_F3},
    {SDL_SCANCODE_F4, VK_F4},
    {SDL_SCANCODE_F5, VK_F5},
    {SDL_SCANCODE_F6, VK_F6},
    {SDL_SCANCODE_F7, VK_F7},
    {SDL_SCANCODE_F8, VK_F8},
    {SDL_SCANCODE_F9, VK_F9},
    {SDL_SCANCODE_F10, VK_F10},
    {SDL_SCANCODE_F11, VK_F11},
    {SDL_SCANCODE_F12, VK_F12},
    {SDL_SCANCODE_F13, VK_F12 + 1},
    {SDL_SCANCODE_F14, VK_F12 + 2},
    {SDL_SCANCODE_F15, VK_F12 + 3},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_1, VK_NUMPAD1},
    {SDL_SCANCODE_KP_2, VK_NUMPAD2},
    {SDL_SCANCODE_KP_3, VK_NUMPAD3},
    {SDL_SCANCODE_KP_4, VK_NUMPAD4},
    {SDL_SCANCODE_KP_5, VK_NUMPAD5},
    {SDL_SCANCODE_KP_6, VK_NUMPAD6},
    {SDL_SCANCODE_KP_7, VK_NUMPAD7},
    {SDL_SCANCODE_KP_8, VK_NUMPAD8},
    {SDL_SCANCODE_KP_9, VK_NUMPAD9},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_RGUI, VK_RWIN},
};

HWND WindowOf(Uint32 windowId)
{
    return WindowRegistry::Instance().FromNativeId(windowId);
}

void TranslateWindowEvent(const SDL_WindowEvent& event)
{
    WindowRegistry& registry = WindowRegistry::Instance();
    const HWND window = WindowOf(event.windowID);
    if (!window)
        return;
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            registry.OnCloseRequested(window);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            registry.OnFocusChanged(window, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys and buttons released elsewhere will not be reported to us.
            InputState::Instance().ReleaseAll();
            registry.OnFocusChanged(window, false);
            break;
        case SDL_WINDOWEVENT_SHOWN:
            registry.OnVisibilityChanged(window, true);
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            registry.OnVisibilityChanged(window, false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            registry.OnMinimized(window);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            registry.OnMaximized(window);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            registry.OnRestored(window);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            registry.OnResized(window);
            break;
        default:
            break;
    }
}

void TranslateKey(const SDL_KeyboardEvent& event)
{
    const bool down = event.type == SDL_KEYDOWN;
    const BYTE dik = platform::sdl::DikFromScancode(event.keysym.scancode);
    if (!event.repeat)
        InputState::Instance().KeyChanged(dik, down);
    const UINT vk = platform::sdl::VirtualKeyFromKeysym(event.keysym);
    if (vk == 0)
        return;
    const bool alt = (event.keysym.mod & KMOD_ALT) != 0 || (down && vk == VK_MENU);
    WindowRegistry::Instance().OnKey(WindowOf(event.windowID), vk, static_cast<BYTE>(dik & 0x7F), (dik & 0x80) != 0,
                                     down, event.repeat != 0, alt);
}

}  // namespace

namespace platform::sdl {

UINT VirtualKeyFromKeysym(const SDL_Keysym& key)
{
    if (key.sym >= SDLK_a && key.sym <= SDLK_z)
        return static_cast<UINT>('A' + (key.sym - SDLK_a));
    static const std::array<UINT, SDL_NUM_SCANCODES> table = [] {
        std::array<UINT, SDL_NUM_SCANCODES> built{};
        for (const VirtualKey& entry : kVirtualKeys) built[entry.scancode] = entry.vk;
        return built;
    }();
    if (key.scancode < 0 || key.scancode >= SDL_NUM_SCANCODES)
        return 0;
    return table[key.scancode];
}

void TranslateEvent(const SDL_Event& event)
{
    InputState& input = InputState::Instance();
    switch (event.type) {
        case SDL_QUIT:
            WindowRegistry::Instance().OnQuitRequested();
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event.key);
            break;
        case SDL_MOUSEMOTION:
            input.MouseMoved(event.motion.xrel, event.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input.ButtonChanged(DirectInputButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            // One notch is WHEEL_DELTA (120); positive away from the user.
            const LONG steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            input.WheelMoved(steps * 120);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            TranslateControllerEvent(event);
            break;
        default:
            break;
    }
}

void PumpEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    PollTestController();
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) TranslateEvent(event);
}

}  // namespace platform::sdl
