// The entry point of the module, alone in its file: a program that defines its
// own Direct3DCreate9 (the app-loop tests' recording Direct3D) gets that one,
// since the linker takes this member of the library only while the name is
// still undefined.
#include "d3d9/direct3d9.h"

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new platform::d3d9::Direct3D9();
}
