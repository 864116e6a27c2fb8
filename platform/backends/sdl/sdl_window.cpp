// Windows over SDL: creation with OpenGL support, show commands, client size
// and message boxes.
//
// Implemented: outer size and position as Win32 gives them (the client area is
// what remains inside the frame the window manager reports, fitted again each
// time the reported frame changes), the program's identity
// (win32/program_identity.h) as the X11 class hint and the Wayland
// application id, or else the window class's name, the program's icon, raise
// and keyboard focus on activation. Not implemented: window classes' own
// icons, cursors other than the arrow, moving a window after creation.
#include "sdl/sdl_window.h"

#include "sdl/sdl_events.h"
#include "sdl/sdl_pad.h"
#ifndef __EMSCRIPTEN__
#include "sdl/wayland_seat.h"
#endif
#include "win32/last_error.h"
#include "win32/native_window.h"
#include "win32/program_identity.h"
#include "win32/window_registry.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Where the window should be, as outer (frame included) coordinates, and the
// frame extents (top, left, bottom, right) its client area was last fitted to.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int frame[4] = {0, 0, 0, 0};
};

std::map<SDL_Window*, Placement>& Placements()
{
    static std::map<SDL_Window*, Placement> placements;
    return placements;
}

// A window manager reports its frame only some time after the window was
// first mapped, and may change it later (another theme, decorations turned
// off), so the client area is fitted again whenever the reported extents
// differ from those of the last fit. Without a window manager they stay zero
// and the client area keeps the outer size. A maximised or minimised window
// is left alone; it is fitted once it is back in its normal state.
//
// Extents that drop to zero under a window manager mean that it stopped
// framing the window, which it does when it makes the window fullscreen; SDL
// flags only the fullscreen it was asked for itself, so that is all there is
// to tell. Such a window keeps the size the manager gave it: a manager refuses
// to resize a fullscreen window, and SDL, which takes a size asked for as the
// window's until the server reports another, would then present into a
// corner of it. The last fit's extents are kept, so the window that comes
// back from fullscreen in its old frame is not fitted again.
void FitToFrame(SDL_Window* window, Placement& placement)
{
    if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN))
        return;
    int frame[4] = {0, 0, 0, 0};
    if (SDL_GetWindowBordersSize(window, &frame[0], &frame[1], &frame[2], &frame[3]) != 0)
        return;
    if (std::equal(std::begin(frame), std::end(frame), std::begin(placement.frame)))
        return;
    if (std::all_of(std::begin(frame), std::end(frame), [](int extent) { return extent == 0; }))
        return;
    std::copy(std::begin(frame), std::end(frame), std::begin(placement.frame));
    const int top = frame[0];
    const int left = frame[1];
    const int bottom = frame[2];
    const int right = frame[3];
    SDL_SetWindowSize(window, std::max(1, placement.width - left - right),
                      std::max(1, placement.height - top - bottom));
    // SDL places the client area; the window manager puts the frame around it.
    SDL_SetWindowPosition(window, placement.x + left, placement.y + top);
}

void FitToFrame(SDL_Window* window)
{
    auto it = Placements().find(window);
    if (it != Placements().end())
        FitToFrame(window, it->second);
}

#ifndef __EMSCRIPTEN__
const char kNoDisplay[] = "no display: set DISPLAY or WAYLAND_DISPLAY";
#endif

bool IsInvisibleDriver(const char* driver)
{
    return SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
}

// The drivers SDL_VIDEODRIVER names (one name or a comma-separated list), in
// its order; none when it is not set.
std::vector<std::string> AskedForDrivers()
{
    std::vector<std::string> drivers;
    const char* wanted = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!wanted)
        return drivers;
    const std::string list = wanted;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        drivers.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return drivers;
}

// True when SDL_VIDEODRIVER names DRIVER.
bool AskedForByName(const char* driver)
{
    for (const std::string& asked : AskedForDrivers()) {
        if (SDL_strcasecmp(asked.c_str(), driver) == 0)
            return true;
    }
    return false;
}

#ifndef __EMSCRIPTEN__
// SDL 2.26 crashes while its Wayland driver starts on a compositor that offers
// no seat (sdl2gl/wayland_seat.h). Where SDL would try Wayland (asked for by
// name, or with no driver asked for: SDL's choice where X11 cannot be reached)
// and the compositor has no seat, SDL is given the drivers asked for without
// Wayland, or else X11 when DISPLAY names a display; dropping a Wayland asked
// for is said on standard error. False, with the error set, when nothing is
// left to try.
bool KeepOffSeatlessWayland()
{
    const std::vector<std::string> asked = AskedForDrivers();
    if (!asked.empty() && !AskedForByName("wayland"))
        return true;
    if (platform::sdl::ProbeWaylandSeat() != platform::sdl::WaylandSeat::kNone)
        return true;
    std::string rest;
    for (const std::string& driver : asked) {
        if (SDL_strcasecmp(driver.c_str(), "wayland") == 0)
            continue;
        rest += rest.empty() ? driver : "," + driver;
    }
    if (rest.empty() && std::getenv("DISPLAY"))
        rest = "x11";
    if (rest.empty()) {
        SDL_SetError(
            "the Wayland compositor offers no seat (no keyboard, no pointer), and SDL cannot start on one "
            "without; set DISPLAY to play on X11");
        return false;
    }
    if (!asked.empty())
        std::fprintf(stderr, "video: the Wayland compositor offers no seat (no keyboard, no pointer); using %s\n",
                     rest.c_str());
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, rest.c_str(), SDL_HINT_OVERRIDE);
    return true;
}
#endif

// Gives the window the program's icon, if it registered one.
void SetProgramIcon(SDL_Window* window, const platform::win32::ProgramIdentity& identity)
{
    if (!identity.iconPng || identity.iconPngSize == 0)
        return;
    SDL_RWops* rw = SDL_RWFromConstMem(identity.iconPng, int(identity.iconPngSize));
    if (!rw)
        return;
    SDL_Surface* icon = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace

namespace platform::sdl {

bool EnsureVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
        // Where no display can be reached SDL falls back to drivers that show
        // nothing, and the program would run unseen. Those drivers serve only
        // whoever asks for them by name; without a display named in the
        // environment nor a driver asked for, SDL is not even tried.
#ifndef __EMSCRIPTEN__
    const bool displayNamed = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!displayNamed && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        SDL_SetError("%s", kNoDisplay);
        return false;
    }
    if (!KeepOffSeatlessWayland())
        return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && IsInvisibleDriver(driver) && !AskedForByName(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no display: the display named by DISPLAY or WAYLAND_DISPLAY cannot be reached");
        return false;
    }
    // SDL unloads the OpenGL library with the last OpenGL window. A window is
    // destroyed while the Direct3D device that drew into it still holds its
    // context, and the device releases that context later, so the library
    // stays loaded for the life of the process. Without OpenGL, windows fail
    // to be created instead.
    SDL_GL_LoadLibrary(nullptr);
    StartControllers();
    return true;
}

SDL_Window* WindowFromHandle(HWND window)
{
    const win32::Window* entry = win32::WindowRegistry::Instance().Find(window);
    return entry ? static_cast<SDL_Window*>(entry->native) : nullptr;
}

}  // namespace platform::sdl

namespace platform::native {

bool CreateNativeWindow(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                        CreatedWindow& created)
{
    // SDL's X11 and Wayland drivers read the class hint and the application
    // id from the environment when the video subsystem starts, so they must be
    // in place first.
    const win32::ProgramIdentity& identity = win32::RegisteredProgramIdentity();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* name = identity.name ? identity.name : className;
        setenv("SDL_VIDEO_X11_WMCLASS", name, 1);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", name, 1);
    }
    if (!sdl::EnsureVideo()) {
        win32::SetLastErrorText(ERROR_DEVICE_NOT_CONNECTED, SDL_GetError());
        return false;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    if (!(style & WS_CAPTION))
        flags |= SDL_WINDOW_BORDERLESS;
    SDL_Window* window = SDL_CreateWindow(title, x, y, std::max(1, width), std::max(1, height), flags);
    if (!window) {
        win32::SetLastErrorText(ERROR_GEN_FAILURE, SDL_GetError());
        return false;
    }
    SetProgramIcon(window, identity);
    Placements()[window] = Placement{x, y, width, height};
    created.handle = window;
    created.id = SDL_GetWindowID(window);
    return true;
}

void DestroyNativeWindow(void* handle)
{
    SDL_Window* window = static_cast<SDL_Window*>(handle);
    if (!window)
        return;
    Placements().erase(window);
    SDL_DestroyWindow(window);
}

void ShowNativeWindow(void* handle, int command, bool activate)
{
    SDL_Window* window = static_cast<SDL_Window*>(handle);
    if (!window)
        return;
    if (command == SW_HIDE) {
        SDL_HideWindow(window);
        return;
    }
    SDL_ShowWindow(window);
    FitToFrame(window);
    const Uint32 flags = SDL_GetWindowFlags(window);
    switch (command) {
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            SDL_MinimizeWindow(window);
            break;
        case SW_SHOWMAXIMIZED:
            SDL_MaximizeWindow(window);
            break;
        case SW_SHOWNORMAL:
        case SW_SHOWNOACTIVATE:
        case SW_RESTORE:
        case SW_SHOWDEFAULT:
            if (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
                SDL_RestoreWindow(window);
            break;
        default:
            break;
    }
    if (activate) {
        // Without a window manager nothing else gives the window the keyboard.
        SDL_RaiseWindow(window);
        SDL_SetWindowInputFocus(window);
    }
}

void GetNativeClientSize(void* handle, LONG& width, LONG& height)
{
    width = 0;
    height = 0;
    SDL_Window* window = static_cast<SDL_Window*>(handle);
    if (!window)
        return;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    width = w;
    height = h;
}

void PumpNativeEvents()
{
    sdl::PumpEvents();
    // Frame extents arrive as property changes, for which SDL sends no event.
    for (auto& [window, placement] : Placements()) FitToFrame(window, placement);
}

// SDL_WaitEventTimeout sleeps on the display connection until an event comes,
// but once SDL's joystick or sensor subsystems run it waits by polling every
// millisecond instead, which alone would cost an idle game more than drawing
// nothing should. Then the wait is ours, in steps of 40 ms: 25 looks a
// second cost next to nothing, and an event is seen within 40 ms.
void WaitNativeEvents(int milliseconds)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    if (!SDL_WasInit(SDL_INIT_JOYSTICK | SDL_INIT_SENSOR)) {
        SDL_WaitEventTimeout(nullptr, milliseconds);
        return;
    }
    const Uint32 deadline = SDL_GetTicks() + Uint32(std::max(0, milliseconds));
    for (;;) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || SDL_TICKS_PASSED(SDL_GetTicks(), deadline))
            return;
        SDL_Delay(40);
    }
}

bool ShowNativeMessageBox(void* parent, const char* caption, const char* text, bool error)
{
#ifdef __EMSCRIPTEN__
    // A browser's alert would stop the page until it is answered; the page
    // shows the console's lines instead (tools/packaging/web/index.html).
    (void)parent;
    std::fprintf(stderr, "%s%s%s\n", caption, *caption ? ": " : "", text);
    (void)error;
    return true;
#else
    const Uint32 flags = error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    return SDL_ShowSimpleMessageBox(flags, caption, text, static_cast<SDL_Window*>(parent)) == 0;
#endif
}

}  // namespace platform::native
