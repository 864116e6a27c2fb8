// The game's frame loop with nothing in the scene: the same window, device
// and presentation parameters, one message per pass, and in every pass that
// finds no message a clear, an empty scene and a present. Run beside the game
// by run.sh, which counts its frames the same way; the difference is what the
// game's own drawing costs. Escape or closing the window ends it with status 0.
#include <d3d9.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return DefWindowProcA(window, message, wParam, lParam);
}

int Fail(const char* what)
{
    std::fprintf(stderr, "bare_loop: %s\n", what);
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    WNDCLASSEXA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "BARE";
    if (RegisterClassExA(&windowClass) == 0)
        return Fail("registering the window class failed");
    HWND window = CreateWindowExA(0, "BARE", "bare loop", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr,
                                  instance, nullptr);
    if (!window)
        return Fail("creating the window failed");
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    IDirect3D9* direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3d)
        return Fail("creating the Direct3D 9 object failed");
    D3DPRESENT_PARAMETERS presentParams;
    std::memset(&presentParams, 0, sizeof presentParams);
    presentParams.BackBufferWidth = 800;
    presentParams.BackBufferHeight = 600;
    presentParams.BackBufferFormat = D3DFMT_X8R8G8B8;
    presentParams.BackBufferCount = 1;
    presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParams.hDeviceWindow = window;
    presentParams.Windowed = TRUE;
    presentParams.EnableAutoDepthStencil = TRUE;
    presentParams.AutoDepthStencilFormat = D3DFMT_D16;
    presentParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    // The game's attempts in its order: on llvmpipe only the reference
    // device accepts the software renderer.
    static const struct {
        D3DDEVTYPE type;
        DWORD behaviour;
    } kAttempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    IDirect3DDevice9* device = nullptr;
    for (const auto& attempt : kAttempts) {
        if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, window, attempt.behaviour,
                                             &presentParams, &device)))
            break;
    }
    if (!device) {
        direct3d->Release();
        return Fail("creating the Direct3D 9 device failed");
    }

    MSG message;
    std::memset(&message, 0, sizeof message);
    while (message.message != WM_QUIT) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        if (FAILED(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0)))
            break;
        if (SUCCEEDED(device->BeginScene()))
            device->EndScene();
        if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr)))
            device->Reset(&presentParams);
    }
    device->Release();
    direct3d->Release();
    return static_cast<int>(message.wParam);
}
