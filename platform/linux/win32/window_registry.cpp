#include "win32/window_registry.h"

#include "win32/message_queue.h"
#include "win32/native_window.h"

#include <algorithm>
#include <cctype>

namespace platform::win32 {

namespace {

std::string Folded(const std::string& name)
{
    std::string folded = name;
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

uintptr_t Key(HWND window)
{
    return reinterpret_cast<uintptr_t>(window);
}

}  // namespace

WindowRegistry& WindowRegistry::Instance()
{
    static WindowRegistry registry;
    return registry;
}

ATOM WindowRegistry::RegisterClass(const std::string& name, WNDPROC procedure, HINSTANCE instance)
{
    const std::string key = Folded(name);
    if (classes_.count(key) != 0 || nextAtom_ == 0)
        return 0;
    WindowClass entry;
    entry.name = name;
    entry.atom = nextAtom_++;
    entry.procedure = procedure;
    entry.instance = instance;
    classes_[key] = entry;
    return entry.atom;
}

const WindowClass* WindowRegistry::FindClass(LPCSTR nameOrAtom) const
{
    if (!nameOrAtom)
        return nullptr;
    const uintptr_t value = reinterpret_cast<uintptr_t>(nameOrAtom);
    if (value <= 0xFFFF) {
        for (const auto& entry : classes_) {
            if (entry.second.atom == value)
                return &entry.second;
        }
        return nullptr;
    }
    const auto it = classes_.find(Folded(nameOrAtom));
    return it == classes_.end() ? nullptr : &it->second;
}

HWND WindowRegistry::Add(Window window)
{
    const uintptr_t handle = nextHandle_;
    nextHandle_ += 4;
    windows_[handle] = std::move(window);
    return reinterpret_cast<HWND>(handle);
}

Window* WindowRegistry::Find(HWND window)
{
    const auto it = windows_.find(Key(window));
    return it == windows_.end() ? nullptr : &it->second;
}

void WindowRegistry::Remove(HWND window)
{
    windows_.erase(Key(window));
    if (foreground_ == window)
        SetForeground(nullptr, true);
}

HWND WindowRegistry::FromNativeId(uint32_t id) const
{
    for (const auto& entry : windows_) {
        if (entry.second.nativeId == id && id != 0)
            return reinterpret_cast<HWND>(entry.first);
    }
    return nullptr;
}

std::vector<HWND> WindowRegistry::Handles() const
{
    std::vector<HWND> handles;
    for (const auto& entry : windows_) handles.push_back(reinterpret_cast<HWND>(entry.first));
    return handles;
}

bool WindowRegistry::NoneShown() const
{
    if (windows_.empty())
        return false;
    return std::none_of(windows_.begin(), windows_.end(),
                        [](const auto& entry) { return entry.second.visible && !entry.second.minimized; });
}

void WindowRegistry::Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool sendNow)
{
    if (sendNow)
        SendMessageA(window, message, wParam, lParam);
    else
        MessageQueue::ForThisThread().DeferSend(window, message, wParam, lParam);
}

void WindowRegistry::SetForeground(HWND window, bool sendNow)
{
    if (window == foreground_)
        return;
    const HWND previous = foreground_;
    foreground_ = window;
    // Listeners first: input devices tied to the foreground let go before any
    // window procedure runs.
    for (ForegroundListener listener : listeners_) listener(previous, window);
    if (previous && Find(previous)) {
        Deliver(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window), sendNow);
        Deliver(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0, sendNow);
    }
    if (window) {
        Deliver(window, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(previous), sendNow);
        Deliver(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0, sendNow);
    }
}

void WindowRegistry::AddForegroundListener(ForegroundListener listener)
{
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void WindowRegistry::OnCloseRequested(HWND window)
{
    // The close box and a quit request can both arrive for one user action;
    // one WM_CLOSE waiting is enough.
    if (!Find(window) || MessageQueue::ForThisThread().HasPosted(window, WM_CLOSE))
        return;
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void WindowRegistry::OnQuitRequested()
{
    for (HWND window : Handles()) OnCloseRequested(window);
}

void WindowRegistry::OnKey(HWND window, UINT virtualKey, BYTE scanCode, bool extended, bool down, bool repeat, bool alt)
{
    if (!window)
        window = foreground_;
    if (!Find(window))
        return;
    // Keystroke flags: repeat count 1, scan code in bits 16-23, extended key in
    // bit 24, context code (Alt down) in bit 29, previous state in bit 30,
    // transition state in bit 31.
    DWORD flags = 1u | (static_cast<DWORD>(scanCode) << 16);
    if (extended)
        flags |= 1u << 24;
    if (alt)
        flags |= 1u << 29;
    if (!down || repeat)
        flags |= 1u << 30;
    if (!down)
        flags |= 1u << 31;
    const bool system = alt || virtualKey == VK_MENU || virtualKey == VK_F10;
    const UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    PostMessageA(window, message, virtualKey, static_cast<LPARAM>(flags));
}

void WindowRegistry::OnFocusChanged(HWND window, bool gained)
{
    if (!Find(window))
        return;
    if (gained)
        SetForeground(window, false);
    else if (foreground_ == window)
        SetForeground(nullptr, false);
}

void WindowRegistry::OnVisibilityChanged(HWND window, bool visible)
{
    Window* entry = Find(window);
    if (!entry || entry->visible == visible)
        return;
    entry->visible = visible;
    Deliver(window, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0, false);
}

void WindowRegistry::OnMinimized(HWND window)
{
    Window* entry = Find(window);
    if (!entry || entry->minimized)
        return;
    entry->minimized = true;
    NotifySize(window, false);
}

void WindowRegistry::OnMaximized(HWND window)
{
    Window* entry = Find(window);
    if (!entry || (entry->maximized && !entry->minimized))
        return;
    entry->minimized = false;
    entry->maximized = true;
    NotifySize(window, false);
}

void WindowRegistry::OnRestored(HWND window)
{
    Window* entry = Find(window);
    if (!entry || (!entry->minimized && !entry->maximized))
        return;
    entry->minimized = false;
    entry->maximized = false;
    NotifySize(window, false);
}

void WindowRegistry::OnResized(HWND window)
{
    const Window* entry = Find(window);
    if (!entry || entry->minimized)
        return;
    NotifySize(window, false);
}

void WindowRegistry::NotifySize(HWND window, bool sendNow)
{
    const Window* entry = Find(window);
    if (!entry)
        return;
    LONG width = 0;
    LONG height = 0;
    WPARAM kind = SIZE_RESTORED;
    if (entry->minimized) {
        kind = SIZE_MINIMIZED;
    } else {
        native::GetNativeClientSize(entry->native, width, height);
        if (entry->maximized)
            kind = SIZE_MAXIMIZED;
    }
    Deliver(window, WM_SIZE, kind, MAKELONG(width, height), sendNow);
}

}  // namespace platform::win32
