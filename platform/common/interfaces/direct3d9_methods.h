// The methods of IDirect3D9 and IDirect3DDevice9 after IUnknown's, in the
// SDK's order, with their published parameter lists, as tables for the code
// that expands them (interfaces/method_table.h says how). Each table takes
// two macros and names each method with one of them:
//     GAME(return type, name, (parameters), (the parameters' names))
// for a method our headers (platform/linux/include/d3d9.h) declare, the
// game's subset, and SDK(...) alike for one that only the SDK's headers
// declare.
//
// To let the game call a method of the SDK: declare it in
// platform/linux/include/d3d9.h in its interface, keeping the SDK's order,
// and change its entry here from SDK to GAME. The classes that expand the
// game's methods then follow by themselves, and the compiler names what is
// left to write: our Linux object or device (d3d9/direct3d9.h, d3d9/device.h)
// is abstract until it defines the method, a declaration that does not match
// the header fails to override, and the recording device
// (recording_device/recording_device.h) fails to link until it defines it.
#pragma once

#define VALDRUNE_IDIRECT3D9_METHODS(GAME, SDK)                                                                       \
    SDK(HRESULT, RegisterSoftwareDevice, (void* initialize), (initialize))                                           \
    GAME(UINT, GetAdapterCount, (), ())                                                                              \
    SDK(HRESULT, GetAdapterIdentifier, (UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9 * identifier),             \
        (adapter, flags, identifier))                                                                                \
    SDK(UINT, GetAdapterModeCount, (UINT adapter, D3DFORMAT format), (adapter, format))                              \
    SDK(HRESULT, EnumAdapterModes, (UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE * displayMode),        \
        (adapter, format, mode, displayMode))                                                                        \
    SDK(HRESULT, GetAdapterDisplayMode, (UINT adapter, D3DDISPLAYMODE * mode), (adapter, mode))                      \
    SDK(HRESULT, CheckDeviceType,                                                                                    \
        (UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat, BOOL windowed),         \
        (adapter, type, displayFormat, backBufferFormat, windowed))                                                  \
    SDK(HRESULT, CheckDeviceFormat,                                                                                  \
        (UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE resourceType,          \
         D3DFORMAT checkFormat),                                                                                     \
        (adapter, type, adapterFormat, usage, resourceType, checkFormat))                                            \
    SDK(HRESULT, CheckDeviceMultiSampleType,                                                                         \
        (UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType, \
         DWORD * qualityLevels),                                                                                     \
        (adapter, type, surfaceFormat, windowed, multiSampleType, qualityLevels))                                    \
    SDK(HRESULT, CheckDepthStencilMatch,                                                                             \
        (UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,                       \
         D3DFORMAT depthStencilFormat),                                                                              \
        (adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat))                                      \
    SDK(HRESULT, CheckDeviceFormatConversion,                                                                        \
        (UINT adapter, D3DDEVTYPE type, D3DFORMAT sourceFormat, D3DFORMAT targetFormat),                             \
        (adapter, type, sourceFormat, targetFormat))                                                                 \
    SDK(HRESULT, GetDeviceCaps, (UINT adapter, D3DDEVTYPE type, D3DCAPS9 * caps), (adapter, type, caps))             \
    SDK(HMONITOR, GetAdapterMonitor, (UINT adapter), (adapter))                                                      \
    GAME(HRESULT, CreateDevice,                                                                                      \
         (UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,                                      \
          D3DPRESENT_PARAMETERS * presentationParameters, IDirect3DDevice9 * *device),                               \
         (adapter, type, focusWindow, behaviorFlags, presentationParameters, device))

#define VALDRUNE_IDIRECT3DDEVICE9_METHODS(GAME, SDK)                                                                   \
    GAME(HRESULT, TestCooperativeLevel, (), ())                                                                        \
    SDK(UINT, GetAvailableTextureMem, (), ())                                                                          \
    SDK(HRESULT, EvictManagedResources, (), ())                                                                        \
    GAME(HRESULT, GetDirect3D, (IDirect3D9 * *direct3d), (direct3d))                                                   \
    SDK(HRESULT, GetDeviceCaps, (D3DCAPS9 * caps), (caps))                                                             \
    SDK(HRESULT, GetDisplayMode, (UINT swapChain, D3DDISPLAYMODE * mode), (swapChain, mode))                           \
    SDK(HRESULT, GetCreationParameters, (D3DDEVICE_CREATION_PARAMETERS * parameters), (parameters))                    \
    SDK(HRESULT, SetCursorProperties, (UINT xHotSpot, UINT yHotSpot, IDirect3DSurface9 * cursorBitmap),                \
        (xHotSpot, yHotSpot, cursorBitmap))                                                                            \
    SDK(void, SetCursorPosition, (int x, int y, DWORD flags), (x, y, flags))                                           \
    SDK(BOOL, ShowCursor, (BOOL show), (show))                                                                         \
    SDK(HRESULT, CreateAdditionalSwapChain,                                                                            \
        (D3DPRESENT_PARAMETERS * presentationParameters, IDirect3DSwapChain9 * *swapChain),                            \
        (presentationParameters, swapChain))                                                                           \
    SDK(HRESULT, GetSwapChain, (UINT index, IDirect3DSwapChain9 * *swapChain), (index, swapChain))                     \
    SDK(UINT, GetNumberOfSwapChains, (), ())                                                                           \
    GAME(HRESULT, Reset, (D3DPRESENT_PARAMETERS * presentationParameters), (presentationParameters))                   \
    GAME(HRESULT, Present,                                                                                             \
         (const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const RGNDATA* dirtyRegion),          \
         (sourceRect, destRect, destWindowOverride, dirtyRegion))                                                      \
    SDK(HRESULT, GetBackBuffer,                                                                                        \
        (UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type, IDirect3DSurface9 * *surface),                      \
        (swapChain, backBuffer, type, surface))                                                                        \
    SDK(HRESULT, GetRasterStatus, (UINT swapChain, D3DRASTER_STATUS * status), (swapChain, status))                    \
    SDK(HRESULT, SetDialogBoxMode, (BOOL enable), (enable))                                                            \
    SDK(void, SetGammaRamp, (UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp), (swapChain, flags, ramp))         \
    SDK(void, GetGammaRamp, (UINT swapChain, D3DGAMMARAMP * ramp), (swapChain, ramp))                                  \
    GAME(HRESULT, CreateTexture,                                                                                       \
         (UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,                           \
          IDirect3DTexture9 * *texture, HANDLE * sharedHandle),                                                        \
         (width, height, levels, usage, format, pool, texture, sharedHandle))                                          \
    SDK(HRESULT, CreateVolumeTexture,                                                                                  \
        (UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,                \
         IDirect3DVolumeTexture9 * *texture, HANDLE * sharedHandle),                                                   \
        (width, height, depth, levels, usage, format, pool, texture, sharedHandle))                                    \
    SDK(HRESULT, CreateCubeTexture,                                                                                    \
        (UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9 * *texture,  \
         HANDLE * sharedHandle),                                                                                       \
        (edgeLength, levels, usage, format, pool, texture, sharedHandle))                                              \
    GAME(HRESULT, CreateVertexBuffer,                                                                                  \
         (UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9 * *buffer, HANDLE * sharedHandle), \
         (length, usage, fvf, pool, buffer, sharedHandle))                                                             \
    GAME(HRESULT, CreateIndexBuffer,                                                                                   \
         (UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9 * *buffer,                   \
          HANDLE * sharedHandle),                                                                                      \
         (length, usage, format, pool, buffer, sharedHandle))                                                          \
    SDK(HRESULT, CreateRenderTarget,                                                                                   \
        (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,         \
         BOOL lockable, IDirect3DSurface9 * *surface, HANDLE * sharedHandle),                                          \
        (width, height, format, multiSample, multisampleQuality, lockable, surface, sharedHandle))                     \
    SDK(HRESULT, CreateDepthStencilSurface,                                                                            \
        (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,         \
         BOOL discard, IDirect3DSurface9 * *surface, HANDLE * sharedHandle),                                           \
        (width, height, format, multiSample, multisampleQuality, discard, surface, sharedHandle))                      \
    SDK(HRESULT, UpdateSurface,                                                                                        \
        (IDirect3DSurface9 * sourceSurface, const RECT* sourceRect, IDirect3DSurface9* destSurface,                    \
         const POINT* destPoint),                                                                                      \
        (sourceSurface, sourceRect, destSurface, destPoint))                                                           \
    SDK(HRESULT, UpdateTexture, (IDirect3DBaseTexture9 * sourceTexture, IDirect3DBaseTexture9 * destTexture),          \
        (sourceTexture, destTexture))                                                                                  \
    SDK(HRESULT, GetRenderTargetData, (IDirect3DSurface9 * renderTarget, IDirect3DSurface9 * destSurface),             \
        (renderTarget, destSurface))                                                                                   \
    SDK(HRESULT, GetFrontBufferData, (UINT swapChain, IDirect3DSurface9 * destSurface), (swapChain, destSurface))      \
    SDK(HRESULT, StretchRect,                                                                                          \
        (IDirect3DSurface9 * sourceSurface, const RECT* sourceRect, IDirect3DSurface9* destSurface,                    \
         const RECT* destRect, D3DTEXTUREFILTERTYPE filter),                                                           \
        (sourceSurface, sourceRect, destSurface, destRect, filter))                                                    \
    SDK(HRESULT, ColorFill, (IDirect3DSurface9 * surface, const RECT* rect, D3DCOLOR color), (surface, rect, color))   \
    SDK(HRESULT, CreateOffscreenPlainSurface,                                                                          \
        (UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, IDirect3DSurface9 * *surface,                        \
         HANDLE * sharedHandle),                                                                                       \
        (width, height, format, pool, surface, sharedHandle))                                                          \
    SDK(HRESULT, SetRenderTarget, (DWORD index, IDirect3DSurface9 * renderTarget), (index, renderTarget))              \
    SDK(HRESULT, GetRenderTarget, (DWORD index, IDirect3DSurface9 * *renderTarget), (index, renderTarget))             \
    SDK(HRESULT, SetDepthStencilSurface, (IDirect3DSurface9 * depthStencil), (depthStencil))                           \
    SDK(HRESULT, GetDepthStencilSurface, (IDirect3DSurface9 * *depthStencil), (depthStencil))                          \
    GAME(HRESULT, BeginScene, (), ())                                                                                  \
    GAME(HRESULT, EndScene, (), ())                                                                                    \
    GAME(HRESULT, Clear, (DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil),     \
         (count, rects, flags, color, z, stencil))                                                                     \
    GAME(HRESULT, SetTransform, (D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix), (state, matrix))               \
    GAME(HRESULT, GetTransform, (D3DTRANSFORMSTATETYPE state, D3DMATRIX * matrix), (state, matrix))                    \
    SDK(HRESULT, MultiplyTransform, (D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix), (state, matrix))           \
    GAME(HRESULT, SetViewport, (const D3DVIEWPORT9* viewport), (viewport))                                             \
    GAME(HRESULT, GetViewport, (D3DVIEWPORT9 * viewport), (viewport))                                                  \
    GAME(HRESULT, SetMaterial, (const D3DMATERIAL9* material), (material))                                             \
    GAME(HRESULT, GetMaterial, (D3DMATERIAL9 * material), (material))                                                  \
    SDK(HRESULT, SetLight, (DWORD index, const D3DLIGHT9* light), (index, light))                                      \
    SDK(HRESULT, GetLight, (DWORD index, D3DLIGHT9 * light), (index, light))                                           \
    SDK(HRESULT, LightEnable, (DWORD index, BOOL enable), (index, enable))                                             \
    SDK(HRESULT, GetLightEnable, (DWORD index, BOOL * enable), (index, enable))                                        \
    SDK(HRESULT, SetClipPlane, (DWORD index, const float* plane), (index, plane))                                      \
    SDK(HRESULT, GetClipPlane, (DWORD index, float* plane), (index, plane))                                            \
    GAME(HRESULT, SetRenderState, (D3DRENDERSTATETYPE state, DWORD value), (state, value))                             \
    GAME(HRESULT, GetRenderState, (D3DRENDERSTATETYPE state, DWORD * value), (state, value))                           \
    SDK(HRESULT, CreateStateBlock, (D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9 * *stateBlock), (type, stateBlock))   \
    SDK(HRESULT, BeginStateBlock, (), ())                                                                              \
    SDK(HRESULT, EndStateBlock, (IDirect3DStateBlock9 * *stateBlock), (stateBlock))                                    \
    SDK(HRESULT, SetClipStatus, (const D3DCLIPSTATUS9* clipStatus), (clipStatus))                                      \
    SDK(HRESULT, GetClipStatus, (D3DCLIPSTATUS9 * clipStatus), (clipStatus))                                           \
    GAME(HRESULT, GetTexture, (DWORD stage, IDirect3DBaseTexture9 * *texture), (stage, texture))                       \
    GAME(HRESULT, SetTexture, (DWORD stage, IDirect3DBaseTexture9 * texture), (stage, texture))                        \
    GAME(HRESULT, GetTextureStageState, (DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD * value),                   \
         (stage, type, value))                                                                                         \
    GAME(HRESULT, SetTextureStageState, (DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value),                     \
         (stage, type, value))                                                                                         \
    GAME(HRESULT, GetSamplerState, (DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD * value), (sampler, type, value))   \
    GAME(HRESULT, SetSamplerState, (DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value), (sampler, type, value))     \
    SDK(HRESULT, ValidateDevice, (DWORD * passes), (passes))                                                           \
    SDK(HRESULT, SetPaletteEntries, (UINT palette, const PALETTEENTRY* entries), (palette, entries))                   \
    SDK(HRESULT, GetPaletteEntries, (UINT palette, PALETTEENTRY * entries), (palette, entries))                        \
    SDK(HRESULT, SetCurrentTexturePalette, (UINT palette), (palette))                                                  \
    SDK(HRESULT, GetCurrentTexturePalette, (UINT * palette), (palette))                                                \
    SDK(HRESULT, SetScissorRect, (const RECT* rect), (rect))                                                           \
    SDK(HRESULT, GetScissorRect, (RECT * rect), (rect))                                                                \
    SDK(HRESULT, SetSoftwareVertexProcessing, (BOOL software), (software))                                             \
    SDK(BOOL, GetSoftwareVertexProcessing, (), ())                                                                     \
    SDK(HRESULT, SetNPatchMode, (float segments), (segments))                                                          \
    SDK(float, GetNPatchMode, (), ())                                                                                  \
    GAME(HRESULT, DrawPrimitive, (D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount),                       \
         (type, startVertex, primitiveCount))                                                                          \
    GAME(HRESULT, DrawIndexedPrimitive,                                                                                \
         (D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices, UINT startIndex,          \
          UINT primitiveCount),                                                                                        \
         (type, baseVertexIndex, minVertexIndex, numVertices, startIndex, primitiveCount))                             \
    GAME(HRESULT, DrawPrimitiveUP,                                                                                     \
         (D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData, UINT vertexStride),                      \
         (type, primitiveCount, vertexData, vertexStride))                                                             \
    GAME(HRESULT, DrawIndexedPrimitiveUP,                                                                              \
         (D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices, UINT primitiveCount, const void* indexData,    \
          D3DFORMAT indexFormat, const void* vertexData, UINT vertexStride),                                           \
         (type, minVertexIndex, numVertices, primitiveCount, indexData, indexFormat, vertexData, vertexStride))        \
    SDK(HRESULT, ProcessVertices,                                                                                      \
        (UINT sourceStartIndex, UINT destIndex, UINT vertexCount, IDirect3DVertexBuffer9 * destBuffer,                 \
         IDirect3DVertexDeclaration9 * vertexDeclaration, DWORD flags),                                                \
        (sourceStartIndex, destIndex, vertexCount, destBuffer, vertexDeclaration, flags))                              \
    SDK(HRESULT, CreateVertexDeclaration,                                                                              \
        (const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration), (elements, declaration))       \
    SDK(HRESULT, SetVertexDeclaration, (IDirect3DVertexDeclaration9 * declaration), (declaration))                     \
    SDK(HRESULT, GetVertexDeclaration, (IDirect3DVertexDeclaration9 * *declaration), (declaration))                    \
    GAME(HRESULT, SetFVF, (DWORD fvf), (fvf))                                                                          \
    GAME(HRESULT, GetFVF, (DWORD * fvf), (fvf))                                                                        \
    SDK(HRESULT, CreateVertexShader, (const DWORD* function, IDirect3DVertexShader9** shader), (function, shader))     \
    SDK(HRESULT, SetVertexShader, (IDirect3DVertexShader9 * shader), (shader))                                         \
    SDK(HRESULT, GetVertexShader, (IDirect3DVertexShader9 * *shader), (shader))                                        \
    SDK(HRESULT, SetVertexShaderConstantF, (UINT start, const float* data, UINT count), (start, data, count))          \
    SDK(HRESULT, GetVertexShaderConstantF, (UINT start, float* data, UINT count), (start, data, count))                \
    SDK(HRESULT, SetVertexShaderConstantI, (UINT start, const int* data, UINT count), (start, data, count))            \
    SDK(HRESULT, GetVertexShaderConstantI, (UINT start, int* data, UINT count), (start, data, count))                  \
    SDK(HRESULT, SetVertexShaderConstantB, (UINT start, const BOOL* data, UINT count), (start, data, count))           \
    SDK(HRESULT, GetVertexShaderConstantB, (UINT start, BOOL * data, UINT count), (start, data, count))                \
    GAME(HRESULT, SetStreamSource, (UINT stream, IDirect3DVertexBuffer9 * buffer, UINT offsetInBytes, UINT stride),    \
         (stream, buffer, offsetInBytes, stride))                                                                      \
    GAME(HRESULT, GetStreamSource,                                                                                     \
         (UINT stream, IDirect3DVertexBuffer9 * *buffer, UINT * offsetInBytes, UINT * stride),                         \
         (stream, buffer, offsetInBytes, stride))                                                                      \
    SDK(HRESULT, SetStreamSourceFreq, (UINT stream, UINT setting), (stream, setting))                                  \
    SDK(HRESULT, GetStreamSourceFreq, (UINT stream, UINT * setting), (stream, setting))                                \
    GAME(HRESULT, SetIndices, (IDirect3DIndexBuffer9 * indices), (indices))                                            \
    GAME(HRESULT, GetIndices, (IDirect3DIndexBuffer9 * *indices), (indices))                                           \
    SDK(HRESULT, CreatePixelShader, (const DWORD* function, IDirect3DPixelShader9** shader), (function, shader))       \
    SDK(HRESULT, SetPixelShader, (IDirect3DPixelShader9 * shader), (shader))                                           \
    SDK(HRESULT, GetPixelShader, (IDirect3DPixelShader9 * *shader), (shader))                                          \
    SDK(HRESULT, SetPixelShaderConstantF, (UINT start, const float* data, UINT count), (start, data, count))           \
    SDK(HRESULT, GetPixelShaderConstantF, (UINT start, float* data, UINT count), (start, data, count))                 \
    SDK(HRESULT, SetPixelShaderConstantI, (UINT start, const int* data, UINT count), (start, data, count))             \
    SDK(HRESULT, GetPixelShaderConstantI, (UINT start, int* data, UINT count), (start, data, count))                   \
    SDK(HRESULT, SetPixelShaderConstantB, (UINT start, const BOOL* data, UINT count), (start, data, count))            \
    SDK(HRESULT, GetPixelShaderConstantB, (UINT start, BOOL * data, UINT count), (start, data, count))                 \
    SDK(HRESULT, DrawRectPatch, (UINT handle, const float* numSegments, const D3DRECTPATCH_INFO* info),                \
        (handle, numSegments, info))                                                                                   \
    SDK(HRESULT, DrawTriPatch, (UINT handle, const float* numSegments, const D3DTRIPATCH_INFO* info),                  \
        (handle, numSegments, info))                                                                                   \
    SDK(HRESULT, DeletePatch, (UINT handle), (handle))                                                                 \
    SDK(HRESULT, CreateQuery, (D3DQUERYTYPE type, IDirect3DQuery9 * *query), (type, query))
