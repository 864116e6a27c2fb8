// xmeshinfo FILE...: prints what D3DXLoadMeshFromXA makes of each .x file,
// on a device that needs no display.
#include "xmesh_info.h"

#include <d3d9.h>

#include <cstdio>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: xmeshinfo FILE.x...\n");
        return 1;
    }
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!d3d) {
        std::fprintf(stderr, "xmeshinfo: Direct3DCreate9 failed\n");
        return 1;
    }
    D3DPRESENT_PARAMETERS params = {};
    params.Windowed = TRUE;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.BackBufferWidth = 1;
    params.BackBufferHeight = 1;
    IDirect3DDevice9* device = nullptr;
    const HRESULT hr = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_NULLREF, nullptr,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
    if (FAILED(hr)) {
        std::fprintf(stderr, "xmeshinfo: CreateDevice failed (0x%08lX)\n", (unsigned long)(DWORD)hr);
        d3d->Release();
        return 1;
    }
    const int status = RunXMeshInfo(device, std::vector<std::string>(argv + 1, argv + argc), std::cout);
    device->Release();
    d3d->Release();
    return status;
}
