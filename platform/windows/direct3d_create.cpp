// The program's Direct3DCreate9: the system's object, behind the layer's
// stand-in (windows/forward_direct3d9.h). The program then imports nothing
// from d3d9.dll; the layer loads the system's at the first call.
#include "windows/forward_direct3d9.h"
#include "windows/layer.h"

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion)
{
    platform::windows::StartLayer();
    using Create = IDirect3D9*(WINAPI*)(UINT);
    const FARPROC address = platform::windows::SystemFunction(L"d3d9.dll", "Direct3DCreate9");
    if (!address)
        return nullptr;
    IDirect3D9* real = reinterpret_cast<Create>(reinterpret_cast<void (*)()>(address))(sdkVersion);
    return real ? platform::windows::WrapDirect3D(real) : nullptr;
}
