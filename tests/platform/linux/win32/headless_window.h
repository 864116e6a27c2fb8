// Windows on SDL's offscreen video driver for the platform tests, with a
// window procedure that records what it receives, and helpers that feed SDL
// events as a display server would.
#pragma once

#include "sdl/sdl_window.h"

#include <windows.h>

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace headless {

struct Received {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<Received>& Messages()
{
    static std::vector<Received> messages;
    return messages;
}

inline std::vector<UINT> MessageIds()
{
    std::vector<UINT> ids;
    for (const Received& r : Messages()) ids.push_back(r.message);
    return ids;
}

// Records every message; a destroyed window ends the thread's loop as usual.
inline LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Messages().push_back(Received{message, wParam, lParam});
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// True when SDL's offscreen driver can make OpenGL windows here.
inline bool VideoAvailable()
{
    static const bool available = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return platform::sdl::EnsureVideo();
    }();
    return available;
}

inline const char* ClassName()
{
    static const char kName[] = "HeadlessTest";
    static const bool registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kName;
        return RegisterClassExA(&wc) != 0;
    }();
    return registered ? kName : nullptr;
}

// Takes and dispatches every waiting message except WM_QUIT, which it leaves.
inline void Drain()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT) {
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageA(&msg);
    }
}

// Drops everything, WM_QUIT included.
inline void Discard()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

inline Uint32 WindowId(HWND window)
{
    return SDL_GetWindowID(platform::sdl::WindowFromHandle(window));
}

inline void PushWindowEvent(HWND window, SDL_WindowEventID id)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = WindowId(window);
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
}

inline void PushKey(HWND window, SDL_Scancode scancode, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = WindowId(window);
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    SDL_PushEvent(&event);
}

inline void PushMotion(HWND window, int dx, int dy)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = WindowId(window);
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

inline void PushWheel(HWND window, int steps)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = WindowId(window);
    event.wheel.y = steps;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&event);
}

inline void PushButton(HWND window, Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = WindowId(window);
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
}

// A shown, activated 800 × 600 window of the recording class; null when no
// video driver works. Leaves no message behind and clears the record.
inline HWND CreateShownWindow()
{
    if (!VideoAvailable() || !ClassName())
        return nullptr;
    const char* className = ClassName();
    HWND window = CreateWindowExA(0, className, "3DValdrune", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window)
        return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);
    Discard();
    Messages().clear();
    return window;
}

// Destroys the window if it still exists and drops what that left behind.
inline void Close(HWND window)
{
    if (IsWindow(window))
        DestroyWindow(window);
    Discard();
    Messages().clear();
}

}  // namespace headless
