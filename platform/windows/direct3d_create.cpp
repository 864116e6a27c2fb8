// The program's Direct3DCreate9: the system's object, behind the platform's
// layer (extras/layer.h). The program then imports nothing from d3d9.dll;
// the system's is loaded at the first call.
#include "extras/layer.h"
#include "windows/start.h"

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion)
{
    platform::windows::Start();
    using Create = IDirect3D9*(WINAPI*)(UINT);
    const FARPROC address = platform::windows::SystemFunction(L"d3d9.dll", "Direct3DCreate9");
    if (!address)
        return nullptr;
    IDirect3D9* system = reinterpret_cast<Create>(reinterpret_cast<void (*)()>(address))(sdkVersion);
    return system ? platform::extras::WrapDirect3D(system) : nullptr;
}
