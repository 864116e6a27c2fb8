#include "d3d9/present_parameters.h"

#include "log/log.h"

namespace platform::d3d9 {

HRESULT CheckPresentParameters(const D3DPRESENT_PARAMETERS& params)
{
    if (params.SwapEffect < D3DSWAPEFFECT_DISCARD || params.SwapEffect > D3DSWAPEFFECT_COPY)
        return D3DERR_INVALIDCALL;
    if (params.BackBufferCount > 3 || (params.SwapEffect == D3DSWAPEFFECT_COPY && params.BackBufferCount > 1))
        return D3DERR_INVALIDCALL;
    if (params.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    switch (params.BackBufferFormat) {
        case D3DFMT_UNKNOWN:
            if (!params.Windowed)
                return D3DERR_INVALIDCALL;
            break;
        case D3DFMT_X8R8G8B8:
        case D3DFMT_A8R8G8B8:
            break;
        default:
            return D3DERR_NOTAVAILABLE;
    }
    if (params.EnableAutoDepthStencil) {
        switch (params.AutoDepthStencilFormat) {
            case D3DFMT_D16:
            case D3DFMT_D16_LOCKABLE:
                break;
            case D3DFMT_D24X8:
            case D3DFMT_D24S8:
            case D3DFMT_D32: {
                static std::atomic<bool> once{false};
                LogOnce(once, "depth buffers are 16-bit, without stencil, whatever the format asked");
                break;
            }
            default:
                return D3DERR_INVALIDCALL;
        }
    }
    if (!params.Windowed) {
        static std::atomic<bool> once{false};
        LogOnce(once, "full-screen mode is presented in the window");
    }
    return D3D_OK;
}

HRESULT CompletePresentParameters(D3DPRESENT_PARAMETERS& params, bool hasClient, UINT clientWidth, UINT clientHeight,
                                  UINT maxSize)
{
    if (params.BackBufferWidth == 0 || params.BackBufferHeight == 0) {
        if (!params.Windowed || !hasClient || clientWidth == 0 || clientHeight == 0)
            return D3DERR_INVALIDCALL;
        if (params.BackBufferWidth == 0)
            params.BackBufferWidth = clientWidth;
        if (params.BackBufferHeight == 0)
            params.BackBufferHeight = clientHeight;
    }
    if (params.BackBufferWidth > maxSize || params.BackBufferHeight > maxSize)
        return D3DERR_INVALIDCALL;
    if (params.BackBufferFormat == D3DFMT_UNKNOWN)
        params.BackBufferFormat = D3DFMT_X8R8G8B8;
    if (params.BackBufferCount == 0)
        params.BackBufferCount = 1;
    return D3D_OK;
}

}  // namespace platform::d3d9
