// The window classes and windows of the process, their show state, and the
// foreground window. Handles are never reused, so a stale handle stays
// invalid. The backend reports what happens on screen through the On...
// operations; they update the state at once and queue the messages a window
// would be sent, which the next PeekMessageA delivers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::win32 {

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
};

struct Window {
    std::string className;
    std::string title;
    WNDPROC procedure = nullptr;
    void* native = nullptr;
    uint32_t nativeId = 0;
    bool visible = false;
    bool minimized = false;
    bool maximized = false;
    bool destroying = false;
    // Outer rectangle in the normal (restored) state, in screen coordinates.
    RECT normalRect{};
};

// Called after the foreground window changed (null: none of ours is in front).
using ForegroundListener = void (*)(HWND previous, HWND current);

class WindowRegistry {
public:
    static WindowRegistry& Instance();

    // Classes, by name without regard to case, or by atom.
    ATOM RegisterClass(const std::string& name, WNDPROC procedure, HINSTANCE instance);
    const WindowClass* FindClass(LPCSTR nameOrAtom) const;

    HWND Add(Window window);
    Window* Find(HWND window);
    void Remove(HWND window);
    HWND FromNativeId(uint32_t id) const;
    std::vector<HWND> Handles() const;
    // True when there is a window and none of them is on screen: each hidden
    // or minimised.
    bool NoneShown() const;

    HWND Foreground() const { return foreground_; }
    // Makes `window` (or nothing) the foreground window. The activation and
    // focus messages are sent now when `sendNow`, else deferred.
    void SetForeground(HWND window, bool sendNow);
    void AddForegroundListener(ForegroundListener listener);

    // Reports from the backend.
    void OnCloseRequested(HWND window);
    void OnQuitRequested();
    void OnKey(HWND window, UINT virtualKey, BYTE scanCode, bool extended, bool down, bool repeat, bool alt);
    void OnFocusChanged(HWND window, bool gained);
    void OnVisibilityChanged(HWND window, bool visible);
    void OnMinimized(HWND window);
    void OnMaximized(HWND window);
    void OnRestored(HWND window);
    void OnResized(HWND window);

    // Sends or defers WM_SIZE for the window's present state and client size.
    void NotifySize(HWND window, bool sendNow);

private:
    void Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool sendNow);

    std::map<std::string, WindowClass> classes_;
    std::map<uintptr_t, Window> windows_;
    uintptr_t nextHandle_ = 0x10010;
    ATOM nextAtom_ = 0xC001;
    HWND foreground_ = nullptr;
    std::vector<ForegroundListener> listeners_;
};

}  // namespace platform::win32
