#include "play_state.h"

#ifdef _WIN32
#include <d3d9.h>
#include <windows.h>

#include <cstdio>
#endif

namespace crtprobe {

#ifdef _WIN32
namespace {

HWND window = nullptr;
IDirect3D9* direct3d = nullptr;
IDirect3DDevice9* device = nullptr;

}  // namespace

bool EnterPlayState()
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "crtprobe";
    RegisterClassA(&windowClass);
    window = CreateWindowA("crtprobe", "crtprobe", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
    if (!window) {
        std::fprintf(stderr, "crtprobe: no window (error %lu)\n", GetLastError());
        return false;
    }
    direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!direct3d) {
        std::fprintf(stderr, "crtprobe: Direct3DCreate9 failed\n");
        return false;
    }
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = 320;
    parameters.BackBufferHeight = 240;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D16;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    const struct {
        D3DDEVTYPE type;
        DWORD behaviour;
    } attempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    for (const auto& attempt : attempts) {
        if (SUCCEEDED(direct3d->CreateDevice(D3DADAPTER_DEFAULT, attempt.type, window, attempt.behaviour, &parameters,
                                             &device)))
            return true;
    }
    std::fprintf(stderr, "crtprobe: no Direct3D 9 device\n");
    return false;
}

void LeavePlayState()
{
    if (device)
        device->Release();
    if (direct3d)
        direct3d->Release();
    if (window)
        DestroyWindow(window);
    device = nullptr;
    direct3d = nullptr;
    window = nullptr;
}
#else
bool EnterPlayState()
{
    return true;
}

void LeavePlayState() {}
#endif

#if defined(__x86_64__) || defined(__i386__)
uint16_t ControlWord()
{
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void SetControlWord(uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}
#else
uint16_t ControlWord()
{
    return 0;
}

void SetControlWord(uint16_t) {}
#endif

}  // namespace crtprobe
