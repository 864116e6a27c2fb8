#include "d3d9/direct3d9.h"

#include "d3d9/device.h"
#include "d3d9/null_renderer.h"
#include "d3d9/present_parameters.h"
#include "d3d9/renderer_backend.h"
#include "d3d9/resource.h"

#include <memory>

// The published interface identifiers.
const IID IID_IDirect3D9 = {0x81bdcbca, 0x64d4, 0x426d, {0xae, 0x8d, 0xad, 0x01, 0x47, 0xf4, 0x27, 0x5c}};
const IID IID_IDirect3DDevice9 = {0xd0223b96, 0xbf7a, 0x43fd, {0x92, 0xbd, 0xa4, 0x3b, 0x0d, 0x82, 0xb9, 0xeb}};
const IID IID_IDirect3DResource9 = {0x05eec05d, 0x8f7d, 0x4362, {0xb9, 0x99, 0xd1, 0xba, 0xf3, 0x57, 0xc7, 0x04}};
const IID IID_IDirect3DBaseTexture9 = {0x580ca87e, 0x1d3c, 0x4d54, {0x99, 0x1d, 0xb7, 0xd3, 0xe3, 0xc2, 0x98, 0xce}};
const IID IID_IDirect3DTexture9 = {0x85c31227, 0x3de5, 0x4f00, {0x9b, 0x3a, 0xf1, 0x1a, 0xc3, 0x8c, 0x18, 0xb5}};
const IID IID_IDirect3DVertexBuffer9 = {0xb64bb1b5, 0xfd70, 0x4df6, {0xbf, 0x91, 0x19, 0xd0, 0xa1, 0x24, 0x55, 0xe3}};
const IID IID_IDirect3DIndexBuffer9 = {0x7c9dd65e, 0xd3f7, 0x4529, {0xac, 0xee, 0x78, 0x58, 0x30, 0xac, 0xde, 0x35}};

namespace platform::d3d9 {
namespace {

constexpr UINT kMaxBackBufferSize = 16384;

}  // namespace

bool MatchesResourceInterface(REFIID riid, D3DRESOURCETYPE type)
{
    if (platform::com::IsUnknown(riid) || IsEqualGUID(riid, IID_IDirect3DResource9))
        return true;
    switch (type) {
        case D3DRTYPE_TEXTURE:
            return IsEqualGUID(riid, IID_IDirect3DBaseTexture9) || IsEqualGUID(riid, IID_IDirect3DTexture9);
        case D3DRTYPE_VERTEXBUFFER:
            return IsEqualGUID(riid, IID_IDirect3DVertexBuffer9);
        case D3DRTYPE_INDEXBUFFER:
            return IsEqualGUID(riid, IID_IDirect3DIndexBuffer9);
        default:
            return false;
    }
}

bool Direct3D9::Implements(REFIID riid)
{
    return platform::com::IsUnknown(riid) || IsEqualGUID(riid, IID_IDirect3D9);
}

UINT Direct3D9::GetAdapterCount()
{
    return 1;
}

HRESULT Direct3D9::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behavior,
                                D3DPRESENT_PARAMETERS* params, IDirect3DDevice9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!params || adapter != D3DADAPTER_DEFAULT)
        return D3DERR_INVALIDCALL;
    const DWORD processing = behavior & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                         D3DCREATE_MIXED_VERTEXPROCESSING);
    if (processing != D3DCREATE_SOFTWARE_VERTEXPROCESSING && processing != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        processing != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF && type != D3DDEVTYPE_NULLREF)
        return D3DERR_INVALIDCALL;
    HRESULT hr = CheckPresentParameters(*params);
    if (FAILED(hr))
        return hr;

    D3DPRESENT_PARAMETERS completed = *params;
    std::unique_ptr<Renderer> renderer;
    if (type == D3DDEVTYPE_NULLREF) {
        renderer = std::make_unique<NullRenderer>();
    } else {
        const HWND window = completed.hDeviceWindow ? completed.hDeviceWindow : focusWindow;
        hr = CreateRenderer(window, type == D3DDEVTYPE_REF, &renderer);
        if (FAILED(hr))
            return hr;
    }
    UINT clientWidth = 0, clientHeight = 0;
    const bool hasClient = renderer->ClientSize(clientWidth, clientHeight);
    hr = CompletePresentParameters(completed, hasClient, clientWidth, clientHeight, kMaxBackBufferSize);
    if (FAILED(hr))
        return hr;

    Device* device = nullptr;
    hr = Device::Create(this, type, std::move(renderer), completed, &device);
    if (FAILED(hr))
        return hr;
    *params = completed;
    *out = device;
    return D3D_OK;
}

}  // namespace platform::d3d9
