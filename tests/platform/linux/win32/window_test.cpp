#include "headless_window.h"
#include "sdl/sdl_events.h"
#include "sdl/sdl_window.h"
#include "win32/last_error.h"
#include "win32/window_registry.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = headless::CreateShownWindow();
        if (!window)
            GTEST_SKIP() << "no SDL video driver can make an OpenGL window here: " << SDL_GetError();
    }
    void TearDown() override { headless::Close(window); }

    // Everything PeekMessageA hands out now, dispatched, WM_QUIT included.
    std::vector<MSG> Pump()
    {
        std::vector<MSG> taken;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            taken.push_back(msg);
            if (msg.message == WM_QUIT)
                break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        return taken;
    }

    UINT ShowCommand()
    {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        EXPECT_TRUE(GetWindowPlacement(window, &placement));
        return placement.showCmd;
    }

    HWND window = nullptr;
};

TEST(VirtualKeyTest, MapsKeysAsWindowsDoes)
{
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode label;
        UINT vk;
    } const cases[] = {
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, VK_ESCAPE},
        {SDL_SCANCODE_W, SDLK_w, 'W'},
        {SDL_SCANCODE_A, SDLK_a, 'A'},
        // An AZERTY keyboard: the key in the Q position is labelled A.
        {SDL_SCANCODE_Q, SDLK_a, 'A'},
        {SDL_SCANCODE_0, SDLK_0, '0'},
        {SDL_SCANCODE_9, SDLK_9, '9'},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, VK_SPACE},
        {SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN},
        {SDL_SCANCODE_F1, SDLK_F1, VK_F1},
        {SDL_SCANCODE_F12, SDLK_F12, VK_F12},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, VK_LEFT},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, VK_DOWN},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, VK_SHIFT},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, VK_CONTROL},
        {SDL_SCANCODE_RALT, SDLK_RALT, VK_MENU},
        {SDL_SCANCODE_KP_7, SDLK_KP_7, VK_NUMPAD7},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, VK_OEM_3},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        SDL_Keysym key{};
        key.scancode = c.scancode;
        key.sym = c.label;
        EXPECT_EQ(platform::sdl::VirtualKeyFromKeysym(key), c.vk) << SDL_GetScancodeName(c.scancode);
    }
}

TEST(WindowClassTest, RegistrationRules)
{
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = headless::RecordingProc;
    wc.lpszClassName = "RegistrationRules";
    const ATOM atom = RegisterClassExA(&wc);
    EXPECT_NE(atom, 0);
    // Class names compare without regard to case.
    wc.lpszClassName = "REGISTRATIONRULES";
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    wc.lpszClassName = "BadSize";
    wc.cbSize = sizeof wc - 4;
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassExA(&wc), 0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, CreationSendsNcCreateThenCreateWithTheArguments)
{
    struct Seen {
        UINT message;
        std::string name;
        std::string className;
        int cx, cy;
    };
    static std::vector<Seen> seen;
    seen.clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_NCCREATE || m == WM_CREATE) {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lp);
            seen.push_back(Seen{m, create->lpszName, create->lpszClass, create->cx, create->cy});
        }
        return DefWindowProcA(w, m, wp, lp);
    };
    wc.lpszClassName = "CreationOrder";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    HWND other = CreateWindowExA(0, "CreationOrder", "Title", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(seen[1].message, static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(seen[1].name, "Title");
    EXPECT_EQ(seen[1].className, "CreationOrder");
    EXPECT_EQ(seen[1].cx, 320);
    EXPECT_EQ(seen[1].cy, 200);
    // Created hidden: no WS_VISIBLE.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(other, &placement));
    EXPECT_EQ(placement.showCmd, static_cast<UINT>(SW_HIDE));
    EXPECT_TRUE(DestroyWindow(other));
}

TEST_F(WindowTest, RefusedCreationDestroysTheWindow)
{
    static std::vector<UINT> seen;
    seen.clear();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        seen.push_back(m);
        return m == WM_CREATE ? -1 : DefWindowProcA(w, m, wp, lp);
    };
    wc.lpszClassName = "RefusesCreate";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, "RefusesCreate", "x", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTest, ShownWindowIsForegroundWithItsOuterSize)
{
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_NE(platform::sdl::WindowFromHandle(window), nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(platform::sdl::WindowFromHandle(window)) & SDL_WINDOW_OPENGL);
    EXPECT_STREQ(SDL_GetWindowTitle(platform::sdl::WindowFromHandle(window)), "3DValdrune");
    // The offscreen driver has no frame, so the client area is the outer size.
    RECT client{};
    ASSERT_TRUE(GetClientRect(window, &client));
    EXPECT_EQ(client.right - client.left, 800);
    EXPECT_EQ(client.bottom - client.top, 600);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(window, &placement));
    EXPECT_EQ(placement.rcNormalPosition.left, 0);
    EXPECT_EQ(placement.rcNormalPosition.right, 800);
    EXPECT_EQ(placement.rcNormalPosition.bottom, 600);
}

TEST_F(WindowTest, ShowActivatesWithSentMessages)
{
    ShowWindow(window, SW_HIDE);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    headless::Messages().clear();
    EXPECT_FALSE(ShowWindow(window, SW_SHOWNORMAL));
    // Sent during the call, not posted.
    EXPECT_EQ(headless::MessageIds(), (std::vector<UINT>{WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(headless::Messages()[1].wParam, static_cast<WPARAM>(WA_ACTIVE));
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_TRUE(ShowWindow(window, SW_SHOWNORMAL));
}

TEST_F(WindowTest, PlacementReportsTheTrueShowState)
{
    struct Step {
        int command;
        UINT showCmd;
        bool foreground;
    } const steps[] = {
        {SW_SHOWNORMAL, SW_SHOWNORMAL, true},
        {SW_SHOWMINIMIZED, SW_SHOWMINIMIZED, false},
        {SW_RESTORE, SW_SHOWNORMAL, true},
        {SW_SHOWMAXIMIZED, SW_SHOWMAXIMIZED, true},
        {SW_MINIMIZE, SW_SHOWMINIMIZED, false},
        {SW_SHOWNORMAL, SW_SHOWNORMAL, true},
        {SW_HIDE, SW_HIDE, false},
        {SW_SHOW, SW_SHOWNORMAL, true},
    };
    for (const Step& step : steps) {
        ShowWindow(window, step.command);
        EXPECT_EQ(ShowCommand(), step.showCmd) << "after ShowWindow " << step.command;
        EXPECT_EQ(GetForegroundWindow() == window, step.foreground) << "after ShowWindow " << step.command;
    }
    WINDOWPLACEMENT placement{};
    for (UINT length : {0u, 43u, 45u}) {
        placement.length = length;
        EXPECT_FALSE(GetWindowPlacement(window, &placement)) << length;
    }
    placement.length = sizeof placement;
    EXPECT_FALSE(GetWindowPlacement(nullptr, &placement));
}

TEST_F(WindowTest, WindowManagerStateChangesReachPlacementAndWindowProcedure)
{
    struct Step {
        SDL_WindowEventID event;
        UINT showCmd;
        UINT message;
        WPARAM wParam;
    } const steps[] = {
        {SDL_WINDOWEVENT_MINIMIZED, SW_SHOWMINIMIZED, WM_SIZE, SIZE_MINIMIZED},
        {SDL_WINDOWEVENT_RESTORED, SW_SHOWNORMAL, WM_SIZE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_MAXIMIZED, SW_SHOWMAXIMIZED, WM_SIZE, SIZE_MAXIMIZED},
        {SDL_WINDOWEVENT_RESTORED, SW_SHOWNORMAL, WM_SIZE, SIZE_RESTORED},
        {SDL_WINDOWEVENT_HIDDEN, SW_HIDE, WM_SHOWWINDOW, FALSE},
        {SDL_WINDOWEVENT_SHOWN, SW_SHOWNORMAL, WM_SHOWWINDOW, TRUE},
    };
    for (const Step& step : steps) {
        headless::Messages().clear();
        headless::PushWindowEvent(window, step.event);
        // Delivered to the window procedure by PeekMessageA, not handed out.
        EXPECT_TRUE(Pump().empty());
        EXPECT_EQ(ShowCommand(), step.showCmd) << int(step.event);
        ASSERT_EQ(headless::Messages().size(), 1u) << int(step.event);
        EXPECT_EQ(headless::Messages()[0].message, step.message);
        EXPECT_EQ(headless::Messages()[0].wParam, step.wParam);
    }
}

// With no window on screen PeekMessageA may wait a little for the next event
// when nothing is pending; what is pending it still hands out at once, and
// with nothing pending it still returns. Both ways of waiting: SDL's own, and
// the platform's steps while SDL's joystick subsystem runs.
TEST_F(WindowTest, WithNoWindowOnScreenPendingMessagesAndEventsStillArrive)
{
    struct Case {
        const char* name;
        SDL_WindowEventID event;
        bool joysticks;
    } const cases[] = {
        {"minimised", SDL_WINDOWEVENT_MINIMIZED, false},
        {"hidden", SDL_WINDOWEVENT_HIDDEN, false},
        {"minimised, joysticks on", SDL_WINDOWEVENT_MINIMIZED, true},
        {"hidden, joysticks on", SDL_WINDOWEVENT_HIDDEN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.joysticks && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0)
            GTEST_SKIP() << "no joystick subsystem: " << SDL_GetError();
        headless::PushWindowEvent(window, c.event);
        Pump();
        MSG msg{};
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

        PostMessageA(window, WM_USER, 7, 0);
        // A message the filter leaves stays for the next call.
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
        EXPECT_EQ(msg.wParam, 7u);

        headless::PushKey(window, SDL_SCANCODE_ESCAPE, true);
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
        EXPECT_EQ(msg.wParam, static_cast<WPARAM>(VK_ESCAPE));
        headless::PushKey(window, SDL_SCANCODE_ESCAPE, false);
        Pump();

        headless::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_CLOSE));
        headless::Discard();
        EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));

        headless::PushWindowEvent(window,
                                  c.event == SDL_WINDOWEVENT_HIDDEN ? SDL_WINDOWEVENT_SHOWN : SDL_WINDOWEVENT_RESTORED);
        Pump();
        EXPECT_EQ(ShowCommand(), static_cast<UINT>(SW_SHOWNORMAL));
        if (c.joysticks)
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
}

TEST_F(WindowTest, FocusChangesMoveTheForegroundAndSendActivation)
{
    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(Pump().empty());
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    ASSERT_EQ(headless::MessageIds(), (std::vector<UINT>{WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_EQ(headless::Messages()[0].wParam, static_cast<WPARAM>(WA_INACTIVE));

    headless::Messages().clear();
    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(Pump().empty());
    EXPECT_EQ(GetForegroundWindow(), window);
    ASSERT_EQ(headless::MessageIds(), (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(headless::Messages()[0].wParam, static_cast<WPARAM>(WA_ACTIVE));
}

TEST_F(WindowTest, KeysBecomeKeystrokeMessages)
{
    headless::PushKey(window, SDL_SCANCODE_ESCAPE, true);
    headless::PushKey(window, SDL_SCANCODE_ESCAPE, true, true);
    headless::PushKey(window, SDL_SCANCODE_ESCAPE, false);
    headless::PushKey(window, SDL_SCANCODE_UP, true);
    const std::vector<MSG> taken = Pump();
    ASSERT_EQ(taken.size(), 4u);
    struct Expected {
        UINT message;
        WPARAM vk;
        DWORD lParam;
    } const expected[] = {
        // Repeat count 1, scan code in bits 16-23.
        {WM_KEYDOWN, VK_ESCAPE, 0x00010001},
        // An auto-repeat has the previous-state bit.
        {WM_KEYDOWN, VK_ESCAPE, 0x40010001},
        // Key up: previous-state and transition bits.
        {WM_KEYUP, VK_ESCAPE, 0xC0010001},
        // Up arrow: scan code 0x48 with the extended-key bit.
        {WM_KEYDOWN, VK_UP, 0x01480001},
    };
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i].hwnd, window);
        EXPECT_EQ(taken[i].message, expected[i].message) << i;
        EXPECT_EQ(taken[i].wParam, expected[i].vk) << i;
        EXPECT_EQ(static_cast<DWORD>(taken[i].lParam), expected[i].lParam) << i;
        EXPECT_TRUE(TranslateMessage(&taken[i]));
    }
}

TEST_F(WindowTest, CloseRequestDestroysTheWindowAndEndsTheLoopWithZero)
{
    // The close box and the quit request SDL adds for the last window are one
    // user action: one WM_CLOSE.
    headless::PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_Window* native = platform::sdl::WindowFromHandle(window);
    const Uint32 nativeId = SDL_GetWindowID(native);

    const std::vector<MSG> taken = Pump();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(taken[1].hwnd, nullptr);
    EXPECT_EQ(taken[1].wParam, 0u);
    // The active window is deactivated on its way out.
    EXPECT_EQ(headless::MessageIds(),
              (std::vector<UINT>{WM_CLOSE, WM_ACTIVATE, WM_KILLFOCUS, WM_DESTROY, WM_NCDESTROY}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(platform::sdl::WindowFromHandle(window), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(nativeId), nullptr);
    EXPECT_EQ(GetForegroundWindow(), nullptr);
    // A stale handle stays invalid.
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(WindowTest, AltF4ClosesTheWindow)
{
    headless::PushKey(window, SDL_SCANCODE_LALT, true);
    SDL_Event f4{};
    f4.type = SDL_KEYDOWN;
    f4.key.windowID = headless::WindowId(window);
    f4.key.state = SDL_PRESSED;
    f4.key.keysym.scancode = SDL_SCANCODE_F4;
    f4.key.keysym.sym = SDLK_F4;
    f4.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&f4);
    const std::vector<MSG> taken = Pump();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(taken[0].wParam, static_cast<WPARAM>(VK_MENU));
    EXPECT_EQ(taken[1].message, static_cast<UINT>(WM_SYSKEYDOWN));
    EXPECT_EQ(taken[1].wParam, static_cast<WPARAM>(VK_F4));
    // Context code: Alt is down.
    EXPECT_NE(taken[1].lParam & (1 << 29), 0);
    EXPECT_EQ(taken[2].message, static_cast<UINT>(WM_QUIT));
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, QuitComesAfterPostedMessagesAndStaysUntilRemoved)
{
    PostQuitMessage(3);
    PostMessageA(window, WM_USER, 1, 2);
    PostMessageA(nullptr, WM_USER + 1, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(msg.hwnd, window);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // A thread message is dispatched to nobody.
    EXPECT_EQ(DispatchMessageA(&msg), 0);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    }
    ASSERT_TRUE(PeekMessageA(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(WindowRegistryTest, NoneShownWhenEveryWindowIsHiddenOrMinimised)
{
    struct State {
        bool visible;
        bool minimized;
    };
    struct Case {
        std::vector<State> windows;
        bool noneShown;
    } const cases[] = {
        {{}, false},
        {{{true, false}}, false},
        {{{true, true}}, true},
        {{{false, false}}, true},
        {{{false, true}}, true},
        {{{true, true}, {false, false}}, true},
        {{{true, true}, {true, false}}, false},
    };
    platform::win32::WindowRegistry& registry = platform::win32::WindowRegistry::Instance();
    ASSERT_TRUE(registry.Handles().empty());
    for (const Case& c : cases) {
        std::vector<HWND> added;
        for (const State& state : c.windows) {
            platform::win32::Window entry;
            entry.visible = state.visible;
            entry.minimized = state.minimized;
            added.push_back(registry.Add(entry));
        }
        EXPECT_EQ(registry.NoneShown(), c.noneShown) << c.windows.size() << " windows";
        for (HWND handle : added) registry.Remove(handle);
    }
}

TEST(Win32Test, SmallKernelPieces)
{
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(LoadCursorA(nullptr, IDC_ARROW), nullptr);
    const DWORD before = GetTickCount();
    Sleep(20);
    EXPECT_GE(GetTickCount() - before, 19u);
    EXPECT_EQ(IID_IUnknown.Data4[0], 0xC0);
    EXPECT_EQ(IID_IUnknown.Data4[7], 0x46);
}

TEST(Win32Test, LastErrorAndItsSystemMessage)
{
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    char text[64];
    platform::win32::SetLastErrorText(ERROR_DEVICE_NOT_CONNECTED, "no display: set DISPLAY or WAYLAND_DISPLAY");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    // The text recorded with the code, ending in a line break as on Windows.
    ASSERT_EQ(FormatMessageA(flags, nullptr, ERROR_DEVICE_NOT_CONNECTED, 0, text, sizeof text, nullptr), 44u);
    EXPECT_STREQ(text, "no display: set DISPLAY or WAYLAND_DISPLAY\r\n");
    // Too small a buffer is refused, not overrun.
    EXPECT_EQ(FormatMessageA(flags, nullptr, ERROR_DEVICE_NOT_CONNECTED, 0, text, 44, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    // A code without a recorded text has a short fixed one, or none.
    EXPECT_GT(FormatMessageA(flags, nullptr, ERROR_FILE_TOO_LARGE, 0, text, sizeof text, nullptr), 0u);
    EXPECT_EQ(FormatMessageA(flags, nullptr, 0x2FFFFFFF, 0, text, sizeof text, nullptr), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MR_MID_NOT_FOUND));
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
}

}  // namespace
