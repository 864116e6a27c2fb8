#pragma once

#include <d3d9.h>
#include <windows.h>

class GameScene;
class InputDevices;

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The application: the main window, the Direct3D device, the game world and
// the input devices, and the message loop that drives them.
class App {
public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    int Run(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
    bool CreateMainWindow(HWND& window, HINSTANCE instance);
    bool InitDevice(HWND window, UINT width, UINT height);
    bool RenderFrame(HWND window, InputDevices& input, GameScene& scene);

private:
    IDirect3D9* direct3d;
    D3DPRESENT_PARAMETERS presentParams;
    IDirect3DDevice9* device;
    bool windowed;
};
