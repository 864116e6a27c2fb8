// The entry point of the module, alone in its file: a program that defines its
// own Direct3DCreate9 (the app-loop tests' recording Direct3D) gets that one,
// since the linker takes this member of the library only while the name is
// still undefined. The program gets our object behind the platform's layer
// (extras/layer.h), which adds the presentation settings and demos.
#include "d3d9/device.h"
#include "d3d9/direct3d9.h"
#include "extras/layer.h"

namespace {

// Our object creates no device but ours; their resources then name the
// layer's device as theirs.
void FaceOf(IDirect3DDevice9* inner, IDirect3DDevice9* outer)
{
    static_cast<platform::d3d9::Device*>(inner)->SetFace(outer);
}

}  // namespace

IDirect3D9* WINAPI Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return platform::extras::WrapDirect3D(new platform::d3d9::Direct3D9(), FaceOf);
}
