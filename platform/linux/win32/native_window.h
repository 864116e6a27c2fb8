// What the Win32 module needs from the windowing backend. The backend (the one
// place that talks to SDL) implements these; this module keeps every piece of
// Win32 state itself.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform::native {

struct CreatedWindow {
    void* handle = nullptr;
    uint32_t id = 0;
};

// Creates a hidden window whose outer size, frame included, is width × height
// with its outer top-left corner at x, y; a sizing border (WS_THICKFRAME) makes
// it resizable, a style without a caption makes it borderless. False, with
// nothing created, when no window can be made (no display, no OpenGL).
bool CreateNativeWindow(const char* className, const char* title, DWORD style, int x, int y, int width, int height,
                        CreatedWindow& created);
void DestroyNativeWindow(void* handle);
// Carries out a ShowWindow command on screen (show, hide, minimise, maximise,
// restore, and raise with keyboard focus when `activate` is set).
void ShowNativeWindow(void* handle, int command, bool activate);
void GetNativeClientSize(void* handle, LONG& width, LONG& height);
// Turns pending backend events into window messages and input state.
void PumpNativeEvents();
// Waits until a backend event is pending, for at most `milliseconds`; returns
// at once when one is. Takes no event off the backend's queue.
void WaitNativeEvents(int milliseconds);
// A modal message box with one OK button; false when none could be shown.
bool ShowNativeMessageBox(void* parent, const char* caption, const char* text, bool error);

}  // namespace platform::native
