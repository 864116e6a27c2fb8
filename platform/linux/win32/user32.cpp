// Windows, window classes, the message queue and message boxes.
//
// Implemented: RegisterClassExA, CreateWindowExA (top-level windows only),
// DestroyWindow, IsWindow, ShowWindow, UpdateWindow, GetWindowPlacement,
// GetClientRect, Get/SetForegroundWindow, PeekMessageA, TranslateMessage,
// DispatchMessageA, PostMessageA, SendMessageA, PostQuitMessage,
// DefWindowProcA (WM_CLOSE, Alt+F4), MessageBoxA/W, LoadCursorA. Not
// implemented: the system menu and WM_SYSCOMMAND, child windows,
// menus, painting (UpdateWindow sends no WM_PAINT), WM_CHAR generation.
#include "win32/message_queue.h"
#include "win32/native_window.h"
#include "win32/termination.h"
#include "win32/window_registry.h"

#include <string>

using platform::win32::MessageQueue;
using platform::win32::Window;
using platform::win32::WindowRegistry;

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;
// How long PeekMessageA waits for an event while no window is on screen. A
// new event ends the wait at once; the bound is how late a termination signal,
// which ends no wait, is seen.
constexpr int kIdleWaitMilliseconds = 100;

// What PeekMessageA hands out now: a termination request turned into close
// requests, backend events into messages, and the sent messages delivered
// first.
bool TakeMessage(MSG& message, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    platform::win32::DeliverTerminationRequest();
    platform::native::PumpNativeEvents();
    MessageQueue& queue = MessageQueue::ForThisThread();
    queue.DeliverDeferred();
    return queue.Take(message, window, filterMin, filterMax, remove);
}

// UTF-32 (wchar_t on this platform) to UTF-8; anything that is not a Unicode
// scalar value becomes U+FFFD.
std::string Utf8FromWide(LPCWSTR text)
{
    std::string out;
    if (!text)
        return out;
    for (; *text; ++text) {
        uint32_t c = static_cast<uint32_t>(*text);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Minimising takes the window out of the foreground; the commands that
// activate give it the foreground and the keyboard focus.
bool Activates(int command)
{
    switch (command) {
        case SW_SHOWNORMAL:
        case SW_SHOWMAXIMIZED:
        case SW_SHOW:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            return true;
        default:
            return false;
    }
}

}  // namespace

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc)
{
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpfnWndProc || !wc->lpszClassName ||
        reinterpret_cast<uintptr_t>(wc->lpszClassName) <= 0xFFFF || wc->lpszClassName[0] == '\0')
        return 0;
    return WindowRegistry::Instance().RegisterClass(wc->lpszClassName, wc->lpfnWndProc, wc->hInstance);
}

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    WindowRegistry& registry = WindowRegistry::Instance();
    const platform::win32::WindowClass* windowClass = registry.FindClass(className);
    if (!windowClass || parent)
        return nullptr;
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    if (width < 0 || height < 0)
        return nullptr;

    const std::string title = windowName ? windowName : "";
    platform::native::CreatedWindow created;
    if (!platform::native::CreateNativeWindow(windowClass->name.c_str(), title.c_str(), style, x, y, width, height,
                                              created))
        return nullptr;

    Window window;
    window.className = windowClass->name;
    window.title = title;
    window.procedure = windowClass->procedure;
    window.native = created.handle;
    window.nativeId = created.id;
    window.normalRect = RECT{x, y, x + width, y + height};
    const HWND handle = registry.Add(window);

    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cy = height;
    create.cx = width;
    create.y = y;
    create.x = x;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);

    // A window procedure that refuses WM_NCCREATE or answers WM_CREATE with -1
    // makes the creation fail; the second case destroys the window first.
    if (SendMessageA(handle, WM_NCCREATE, 0, createParam) == 0) {
        platform::native::DestroyNativeWindow(created.handle);
        registry.Remove(handle);
        return nullptr;
    }
    if (SendMessageA(handle, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!IsWindow(handle))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(handle, (style & WS_MAXIMIZE)   ? SW_SHOWMAXIMIZED
                           : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                   : SW_SHOWNORMAL);
    return handle;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    WindowRegistry& registry = WindowRegistry::Instance();
    Window* window = registry.Find(hWnd);
    if (!window || window->destroying)
        return FALSE;
    window->destroying = true;
    // The window leaves the screen first; WM_DESTROY and WM_NCDESTROY then
    // reach the procedure while the handle is still valid.
    void* native = window->native;
    const bool wasForeground = registry.Foreground() == hWnd;
    platform::native::DestroyNativeWindow(native);
    window->native = nullptr;
    window->visible = false;
    if (wasForeground)
        registry.SetForeground(nullptr, true);
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    SendMessageA(hWnd, WM_NCDESTROY, 0, 0);
    registry.Remove(hWnd);
    return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd)
{
    return hWnd && WindowRegistry::Instance().Find(hWnd) ? TRUE : FALSE;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    WindowRegistry& registry = WindowRegistry::Instance();
    Window* window = registry.Find(hWnd);
    if (!window)
        return FALSE;
    const BOOL wasVisible = window->visible ? TRUE : FALSE;
    const bool wasMinimized = window->minimized;
    const bool wasMaximized = window->maximized;

    bool visible = true;
    bool minimized = window->minimized;
    bool maximized = window->maximized;
    switch (nCmdShow) {
        case SW_HIDE:
            visible = false;
            break;
        case SW_SHOWNORMAL:
        case SW_SHOWNOACTIVATE:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            minimized = false;
            maximized = false;
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            minimized = true;
            break;
        case SW_SHOWMAXIMIZED:
            minimized = false;
            maximized = true;
            break;
        case SW_SHOW:
        case SW_SHOWNA:
            break;
        default:
            return wasVisible;
    }

    const bool activate = visible && !minimized && Activates(nCmdShow);
    platform::native::ShowNativeWindow(window->native, nCmdShow, activate);
    window->visible = visible;
    window->minimized = minimized;
    window->maximized = maximized;

    if (visible != (wasVisible != FALSE))
        SendMessageA(hWnd, WM_SHOWWINDOW, visible ? TRUE : FALSE, 0);
    if (minimized != wasMinimized || maximized != wasMaximized)
        registry.NotifySize(hWnd, true);
    if (activate)
        registry.SetForeground(hWnd, true);
    else if ((!visible || minimized) && registry.Foreground() == hWnd)
        registry.SetForeground(nullptr, true);
    return wasVisible;
}

BOOL WINAPI UpdateWindow(HWND hWnd)
{
    return IsWindow(hWnd);
}

BOOL WINAPI GetWindowPlacement(HWND hWnd, WINDOWPLACEMENT* lpwndpl)
{
    const Window* window = WindowRegistry::Instance().Find(hWnd);
    if (!window || !lpwndpl || lpwndpl->length != sizeof(WINDOWPLACEMENT))
        return FALSE;
    lpwndpl->flags = 0;
    // A hidden window reports SW_HIDE, so that a caller deciding whether to
    // draw can tell it from a window in its normal state.
    if (!window->visible)
        lpwndpl->showCmd = SW_HIDE;
    else if (window->minimized)
        lpwndpl->showCmd = SW_SHOWMINIMIZED;
    else if (window->maximized)
        lpwndpl->showCmd = SW_SHOWMAXIMIZED;
    else
        lpwndpl->showCmd = SW_SHOWNORMAL;
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    lpwndpl->rcNormalPosition = window->normalRect;
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    const Window* window = WindowRegistry::Instance().Find(hWnd);
    if (!window || !lpRect)
        return FALSE;
    LONG width = 0;
    LONG height = 0;
    if (!window->minimized)
        platform::native::GetNativeClientSize(window->native, width, height);
    *lpRect = RECT{0, 0, width, height};
    return TRUE;
}

HWND WINAPI GetForegroundWindow()
{
    return WindowRegistry::Instance().Foreground();
}

BOOL WINAPI SetForegroundWindow(HWND hWnd)
{
    Window* window = WindowRegistry::Instance().Find(hWnd);
    if (!window || !window->visible)
        return FALSE;
    if (window->minimized)
        return TRUE;
    platform::native::ShowNativeWindow(window->native, SW_SHOW, true);
    WindowRegistry::Instance().SetForeground(hWnd, true);
    return TRUE;
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg)
        return FALSE;
    const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    if (TakeMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove))
        return TRUE;
    // Nothing waits and no window is on screen, so a loop that draws between
    // messages has nothing to draw: wait a little for the next event instead
    // of returning at once, so that such a loop does not spin. Messages the
    // filter leaves are still waiting, and so is their caller.
    if (MessageQueue::ForThisThread().HasAny() || !WindowRegistry::Instance().NoneShown())
        return FALSE;
    platform::native::WaitNativeEvents(kIdleWaitMilliseconds);
    return TakeMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove) ? TRUE : FALSE;
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg)
        return FALSE;
    switch (lpMsg->message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            return TRUE;
        default:
            return FALSE;
    }
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg)
{
    if (!lpMsg || !lpMsg->hwnd)
        return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd && !IsWindow(hWnd))
        return FALSE;
    MSG message{};
    message.hwnd = hWnd;
    message.message = Msg;
    message.wParam = wParam;
    message.lParam = lParam;
    message.time = GetTickCount();
    MessageQueue::ForThisThread().Post(message);
    return TRUE;
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    const Window* window = WindowRegistry::Instance().Find(hWnd);
    if (!window || !window->procedure)
        return 0;
    return window->procedure(hWnd, Msg, wParam, lParam);
}

void WINAPI PostQuitMessage(int nExitCode)
{
    MessageQueue::ForThisThread().PostQuit(nExitCode);
}

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    switch (Msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hWnd);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 is the keyboard's close request: the system menu's Close,
            // which sends WM_CLOSE.
            if (wParam == VK_F4 && (lParam & (LPARAM{1} << 29)) != 0)
                SendMessageA(hWnd, WM_CLOSE, 0, 0);
            return 0;
        default:
            return 0;
    }
}

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    const Window* window = WindowRegistry::Instance().Find(hWnd);
    const bool shown =
        platform::native::ShowNativeMessageBox(window ? window->native : nullptr, lpCaption ? lpCaption : "Error",
                                               lpText ? lpText : "", (uType & MB_ICONERROR) != 0);
    return shown ? IDOK : 0;
}

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    const std::string text = Utf8FromWide(lpText);
    const std::string caption = lpCaption ? Utf8FromWide(lpCaption) : std::string("Error");
    return MessageBoxA(hWnd, text.c_str(), caption.c_str(), uType);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    // Only the system cursors exist; the handle stands for the resource id.
    if (hInstance || reinterpret_cast<uintptr_t>(lpCursorName) > 0xFFFF)
        return nullptr;
    return reinterpret_cast<HCURSOR>(const_cast<LPSTR>(lpCursorName));
}
