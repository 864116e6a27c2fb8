#include "app/app.h"

#include "app/input_devices.h"
#include "app/startup_failure.h"
#include "scene/game_scene.h"

#include <cstdio>
#include <cstring>

namespace {

const char kClassName[] = "TEST";
const char kTitle[] = "3DValdrune";
const UINT kBackBufferWidth = 800;
const UINT kBackBufferHeight = 600;

// Start-up failures end the process with status 1 and one line naming the
// cause; a normal end returns the WM_QUIT code.
int StartupFailed(const char* fallback)
{
    const std::string& failure = GetStartupFailure();
    std::fprintf(stderr, "3DValdrune: %s\n", failure.empty() ? fallback : failure.c_str());
    return 1;
}

}  // namespace

LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE)
                PostMessageA(window, WM_CLOSE, 0, 0);
            return DefWindowProcA(window, message, wParam, lParam);
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

App::App() : direct3d(nullptr), device(nullptr), windowed(true) {}

App::~App()
{
    if (device) {
        device->Release();
        device = nullptr;
    }
    if (direct3d) {
        direct3d->Release();
        direct3d = nullptr;
    }
}

bool App::CreateMainWindow(HWND& window, HINSTANCE instance)
{
    WNDCLASSEXA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = kClassName;
    windowClass.hIconSm = nullptr;
    if (RegisterClassExA(&windowClass) == 0) {
        SetStartupFailure("registering the window class failed");
        return false;
    }

    window = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr, nullptr, instance,
                             nullptr);
    if (!window) {
        SetStartupFailure(DescribeSystemFailure("creating the main window failed", GetLastError()));
        return false;
    }
    // The show command given to the process is not used: the window always
    // opens in its normal state.
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return true;
}

bool App::InitDevice(HWND window, UINT width, UINT height)
{
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3d) {
        SetStartupFailure("creating the Direct3D 9 object failed");
        return false;
    }

    std::memset(&presentParams, 0, sizeof presentParams);
    presentParams.BackBufferWidth = width;
    presentParams.BackBufferHeight = height;
    presentParams.BackBufferFormat = D3DFMT_X8R8G8B8;
    presentParams.BackBufferCount = 1;
    presentParams.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParams.MultiSampleQuality = 0;
    presentParams.SwapEffect = D3DSWAPEFFECT_DISCARD;
    presentParams.hDeviceWindow = window;
    presentParams.Windowed = windowed ? TRUE : FALSE;
    presentParams.EnableAutoDepthStencil = TRUE;
    presentParams.AutoDepthStencilFormat = D3DFMT_D16;
    presentParams.Flags = 0;
    presentParams.FullScreen_RefreshRateInHz = 0;
    presentParams.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;

    // Hardware vertex processing first, then software vertex processing on
    // the same hardware, then the reference rasteriser.
    static const struct {
        D3DDEVTYPE type;
        DWORD behaviour;
    } kAttempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    for (const auto& attempt : kAttempts) {
        if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, window, attempt.behaviour,
                                             &presentParams, &device))) {
            return true;
        }
    }

    SetStartupFailure("creating the Direct3D 9 device failed");
    // The wide-character call shows the text correctly whatever the system's
    // ANSI code page is.
    MessageBoxW(window, L"Direct3Dデバイスの初期化に失敗しました。", L"", MB_OK);
    return false;
}

bool App::RenderFrame(HWND window, InputDevices& input, GameScene& scene)
{
    if (FAILED(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0)))
        return false;
    if (SUCCEEDED(device->BeginScene())) {
        scene.Frame(device, input);
        device->EndScene();
    }
    if (FAILED(device->Present(nullptr, nullptr, nullptr, nullptr))) {
        // A lost device: try to get it back with the same parameters; the
        // next frame tries again if this fails.
        device->Reset(&presentParams);
    }
    return true;
}

int App::Run(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    HWND window = nullptr;
    if (!CreateMainWindow(window, instance))
        return StartupFailed("creating the main window failed");
    if (!InitDevice(window, kBackBufferWidth, kBackBufferHeight))
        return StartupFailed("creating the Direct3D 9 device failed");

    GameScene scene;
    if (!scene.Load(device))
        return StartupFailed("loading the game world failed");

    InputDevices input;
    if (!input.Init(instance, window))
        return StartupFailed("opening the keyboard and the mouse failed");

    // Zeroed, so that the end test never reads WM_QUIT before a message came
    // and a first frame that fails returns 0.
    MSG message;
    std::memset(&message, 0, sizeof message);
    WINDOWPLACEMENT placement;
    std::memset(&placement, 0, sizeof placement);
    for (;;) {
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            placement.length = sizeof(WINDOWPLACEMENT);
            GetWindowPlacement(window, &placement);
            const UINT show = placement.showCmd;
            if (show != SW_HIDE && show != SW_SHOWMINIMIZED && show != SW_MINIMIZE && show != SW_SHOWMINNOACTIVE) {
                if (!RenderFrame(window, input, scene))
                    break;
            }
        }
        if (message.message == WM_QUIT)
            break;
    }
    return static_cast<int>(message.wParam);
}
