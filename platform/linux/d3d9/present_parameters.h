// The checks CreateDevice and Reset make on D3DPRESENT_PARAMETERS.
#pragma once

#include <d3d9.h>

namespace platform::d3d9 {

// D3D_OK, or the error Direct3D gives for these parameters.
HRESULT CheckPresentParameters(const D3DPRESENT_PARAMETERS& params);

// Fills what Direct3D fills in windowed mode: a zero back-buffer size takes
// the window's client size, an unknown format becomes X8R8G8B8, zero back
// buffers become one. D3DERR_INVALIDCALL when a size is zero and there is no
// client area to take it from (`hasClient` false) or it is beyond `maxSize`.
HRESULT CompletePresentParameters(D3DPRESENT_PARAMETERS& params, bool hasClient, UINT clientWidth, UINT clientHeight,
                                  UINT maxSize);

}  // namespace platform::d3d9
