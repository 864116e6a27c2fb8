// The methods of IDirect3D9 and IDirect3DDevice9 after IUnknown's, with their
// published parameter lists, as X-macro tables for objects that stand in for
// the system's: each entry is
//     M(return type, name, (parameters), (the parameters' names))
// and each table takes two macros, FORWARD for the methods handed on as they
// are and OWN for those the layer implements itself. A class that derives
// from the interface and expands a whole table with `override` on each
// method overrides every pure method or does not compile, so a table that
// missed a method, or had one wrong, would not build.
#pragma once

#define VALDRUNE_IDIRECT3D9_METHODS(FORWARD, OWN)                                                                 \
    FORWARD(HRESULT, RegisterSoftwareDevice, (void* initialize), (initialize))                                    \
    FORWARD(UINT, GetAdapterCount, (), ())                                                                        \
    FORWARD(HRESULT, GetAdapterIdentifier, (UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9 * identifier),      \
            (adapter, flags, identifier))                                                                         \
    FORWARD(UINT, GetAdapterModeCount, (UINT adapter, D3DFORMAT format), (adapter, format))                       \
    FORWARD(HRESULT, EnumAdapterModes, (UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE * displayMode), \
            (adapter, format, mode, displayMode))                                                                 \
    FORWARD(HRESULT, GetAdapterDisplayMode, (UINT adapter, D3DDISPLAYMODE * mode), (adapter, mode))               \
    FORWARD(HRESULT, CheckDeviceType,                                                                             \
            (UINT adapter, D3DDEVTYPE type, D3DFORMAT displayFormat, D3DFORMAT backBufferFormat, BOOL windowed),  \
            (adapter, type, displayFormat, backBufferFormat, windowed))                                           \
    FORWARD(HRESULT, CheckDeviceFormat,                                                                           \
            (UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage, D3DRESOURCETYPE resourceType,   \
             D3DFORMAT checkFormat),                                                                              \
            (adapter, type, adapterFormat, usage, resourceType, checkFormat))                                     \
    FORWARD(HRESULT, CheckDeviceMultiSampleType,                                                                  \
            (UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,                               \
             D3DMULTISAMPLE_TYPE multiSampleType, DWORD * qualityLevels),                                         \
            (adapter, type, surfaceFormat, windowed, multiSampleType, qualityLevels))                             \
    FORWARD(HRESULT, CheckDepthStencilMatch,                                                                      \
            (UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,                \
             D3DFORMAT depthStencilFormat),                                                                       \
            (adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat))                               \
    FORWARD(HRESULT, CheckDeviceFormatConversion,                                                                 \
            (UINT adapter, D3DDEVTYPE type, D3DFORMAT sourceFormat, D3DFORMAT targetFormat),                      \
            (adapter, type, sourceFormat, targetFormat))                                                          \
    FORWARD(HRESULT, GetDeviceCaps, (UINT adapter, D3DDEVTYPE type, D3DCAPS9 * caps), (adapter, type, caps))      \
    FORWARD(HMONITOR, GetAdapterMonitor, (UINT adapter), (adapter))                                               \
    OWN(HRESULT, CreateDevice,                                                                                    \
        (UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,                                    \
         D3DPRESENT_PARAMETERS * presentationParameters, IDirect3DDevice9 * *device),                             \
        (adapter, type, focusWindow, behaviorFlags, presentationParameters, device))

#define VALDRUNE_IDIRECT3DDEVICE9_METHODS(FORWARD, OWN)                                                                \
    FORWARD(HRESULT, TestCooperativeLevel, (), ())                                                                     \
    FORWARD(UINT, GetAvailableTextureMem, (), ())                                                                      \
    FORWARD(HRESULT, EvictManagedResources, (), ())                                                                    \
    OWN(HRESULT, GetDirect3D, (IDirect3D9 * *direct3d), (direct3d))                                                    \
    FORWARD(HRESULT, GetDeviceCaps, (D3DCAPS9 * caps), (caps))                                                         \
    FORWARD(HRESULT, GetDisplayMode, (UINT swapChain, D3DDISPLAYMODE * mode), (swapChain, mode))                       \
    FORWARD(HRESULT, GetCreationParameters, (D3DDEVICE_CREATION_PARAMETERS * parameters), (parameters))                \
    FORWARD(HRESULT, SetCursorProperties, (UINT xHotSpot, UINT yHotSpot, IDirect3DSurface9 * cursorBitmap),            \
            (xHotSpot, yHotSpot, cursorBitmap))                                                                        \
    FORWARD(void, SetCursorPosition, (int x, int y, DWORD flags), (x, y, flags))                                       \
    FORWARD(BOOL, ShowCursor, (BOOL show), (show))                                                                     \
    FORWARD(HRESULT, CreateAdditionalSwapChain,                                                                        \
            (D3DPRESENT_PARAMETERS * presentationParameters, IDirect3DSwapChain9 * *swapChain),                        \
            (presentationParameters, swapChain))                                                                       \
    FORWARD(HRESULT, GetSwapChain, (UINT index, IDirect3DSwapChain9 * *swapChain), (index, swapChain))                 \
    FORWARD(UINT, GetNumberOfSwapChains, (), ())                                                                       \
    OWN(HRESULT, Reset, (D3DPRESENT_PARAMETERS * presentationParameters), (presentationParameters))                    \
    OWN(HRESULT, Present,                                                                                              \
        (const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride, const RGNDATA* dirtyRegion),           \
        (sourceRect, destRect, destWindowOverride, dirtyRegion))                                                       \
    FORWARD(HRESULT, GetBackBuffer,                                                                                    \
            (UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type, IDirect3DSurface9 * *surface),                  \
            (swapChain, backBuffer, type, surface))                                                                    \
    FORWARD(HRESULT, GetRasterStatus, (UINT swapChain, D3DRASTER_STATUS * status), (swapChain, status))                \
    FORWARD(HRESULT, SetDialogBoxMode, (BOOL enable), (enable))                                                        \
    FORWARD(void, SetGammaRamp, (UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp), (swapChain, flags, ramp))     \
    FORWARD(void, GetGammaRamp, (UINT swapChain, D3DGAMMARAMP * ramp), (swapChain, ramp))                              \
    FORWARD(HRESULT, CreateTexture,                                                                                    \
            (UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,                        \
             IDirect3DTexture9 * *texture, HANDLE * sharedHandle),                                                     \
            (width, height, levels, usage, format, pool, texture, sharedHandle))                                       \
    FORWARD(HRESULT, CreateVolumeTexture,                                                                              \
            (UINT width, UINT height, UINT depth, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,            \
             IDirect3DVolumeTexture9 * *texture, HANDLE * sharedHandle),                                               \
            (width, height, depth, levels, usage, format, pool, texture, sharedHandle))                                \
    FORWARD(HRESULT, CreateCubeTexture,                                                                                \
            (UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,                                \
             IDirect3DCubeTexture9 * *texture, HANDLE * sharedHandle),                                                 \
            (edgeLength, levels, usage, format, pool, texture, sharedHandle))                                          \
    FORWARD(                                                                                                           \
        HRESULT, CreateVertexBuffer,                                                                                   \
        (UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9 * *buffer, HANDLE * sharedHandle),  \
        (length, usage, fvf, pool, buffer, sharedHandle))                                                              \
    FORWARD(HRESULT, CreateIndexBuffer,                                                                                \
            (UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9 * *buffer,                \
             HANDLE * sharedHandle),                                                                                   \
            (length, usage, format, pool, buffer, sharedHandle))                                                       \
    FORWARD(HRESULT, CreateRenderTarget,                                                                               \
            (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,     \
             BOOL lockable, IDirect3DSurface9 * *surface, HANDLE * sharedHandle),                                      \
            (width, height, format, multiSample, multisampleQuality, lockable, surface, sharedHandle))                 \
    FORWARD(HRESULT, CreateDepthStencilSurface,                                                                        \
            (UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,     \
             BOOL discard, IDirect3DSurface9 * *surface, HANDLE * sharedHandle),                                       \
            (width, height, format, multiSample, multisampleQuality, discard, surface, sharedHandle))                  \
    FORWARD(HRESULT, UpdateSurface,                                                                                    \
            (IDirect3DSurface9 * sourceSurface, const RECT* sourceRect, IDirect3DSurface9* destSurface,                \
             const POINT* destPoint),                                                                                  \
            (sourceSurface, sourceRect, destSurface, destPoint))                                                       \
    FORWARD(HRESULT, UpdateTexture, (IDirect3DBaseTexture9 * sourceTexture, IDirect3DBaseTexture9 * destTexture),      \
            (sourceTexture, destTexture))                                                                              \
    FORWARD(HRESULT, GetRenderTargetData, (IDirect3DSurface9 * renderTarget, IDirect3DSurface9 * destSurface),         \
            (renderTarget, destSurface))                                                                               \
    FORWARD(HRESULT, GetFrontBufferData, (UINT swapChain, IDirect3DSurface9 * destSurface), (swapChain, destSurface))  \
    FORWARD(HRESULT, StretchRect,                                                                                      \
            (IDirect3DSurface9 * sourceSurface, const RECT* sourceRect, IDirect3DSurface9* destSurface,                \
             const RECT* destRect, D3DTEXTUREFILTERTYPE filter),                                                       \
            (sourceSurface, sourceRect, destSurface, destRect, filter))                                                \
    FORWARD(HRESULT, ColorFill, (IDirect3DSurface9 * surface, const RECT* rect, D3DCOLOR color),                       \
            (surface, rect, color))                                                                                    \
    FORWARD(HRESULT, CreateOffscreenPlainSurface,                                                                      \
            (UINT width, UINT height, D3DFORMAT format, D3DPOOL pool, IDirect3DSurface9 * *surface,                    \
             HANDLE * sharedHandle),                                                                                   \
            (width, height, format, pool, surface, sharedHandle))                                                      \
    FORWARD(HRESULT, SetRenderTarget, (DWORD index, IDirect3DSurface9 * renderTarget), (index, renderTarget))          \
    FORWARD(HRESULT, GetRenderTarget, (DWORD index, IDirect3DSurface9 * *renderTarget), (index, renderTarget))         \
    FORWARD(HRESULT, SetDepthStencilSurface, (IDirect3DSurface9 * depthStencil), (depthStencil))                       \
    FORWARD(HRESULT, GetDepthStencilSurface, (IDirect3DSurface9 * *depthStencil), (depthStencil))                      \
    FORWARD(HRESULT, BeginScene, (), ())                                                                               \
    FORWARD(HRESULT, EndScene, (), ())                                                                                 \
    FORWARD(HRESULT, Clear, (DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil),  \
            (count, rects, flags, color, z, stencil))                                                                  \
    FORWARD(HRESULT, SetTransform, (D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix), (state, matrix))            \
    FORWARD(HRESULT, GetTransform, (D3DTRANSFORMSTATETYPE state, D3DMATRIX * matrix), (state, matrix))                 \
    FORWARD(HRESULT, MultiplyTransform, (D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix), (state, matrix))       \
    FORWARD(HRESULT, SetViewport, (const D3DVIEWPORT9* viewport), (viewport))                                          \
    FORWARD(HRESULT, GetViewport, (D3DVIEWPORT9 * viewport), (viewport))                                               \
    FORWARD(HRESULT, SetMaterial, (const D3DMATERIAL9* material), (material))                                          \
    FORWARD(HRESULT, GetMaterial, (D3DMATERIAL9 * material), (material))                                               \
    FORWARD(HRESULT, SetLight, (DWORD index, const D3DLIGHT9* light), (index, light))                                  \
    FORWARD(HRESULT, GetLight, (DWORD index, D3DLIGHT9 * light), (index, light))                                       \
    FORWARD(HRESULT, LightEnable, (DWORD index, BOOL enable), (index, enable))                                         \
    FORWARD(HRESULT, GetLightEnable, (DWORD index, BOOL * enable), (index, enable))                                    \
    FORWARD(HRESULT, SetClipPlane, (DWORD index, const float* plane), (index, plane))                                  \
    FORWARD(HRESULT, GetClipPlane, (DWORD index, float* plane), (index, plane))                                        \
    FORWARD(HRESULT, SetRenderState, (D3DRENDERSTATETYPE state, DWORD value), (state, value))                          \
    FORWARD(HRESULT, GetRenderState, (D3DRENDERSTATETYPE state, DWORD * value), (state, value))                        \
    FORWARD(HRESULT, CreateStateBlock, (D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9 * *stateBlock),                   \
            (type, stateBlock))                                                                                        \
    FORWARD(HRESULT, BeginStateBlock, (), ())                                                                          \
    FORWARD(HRESULT, EndStateBlock, (IDirect3DStateBlock9 * *stateBlock), (stateBlock))                                \
    FORWARD(HRESULT, SetClipStatus, (const D3DCLIPSTATUS9* clipStatus), (clipStatus))                                  \
    FORWARD(HRESULT, GetClipStatus, (D3DCLIPSTATUS9 * clipStatus), (clipStatus))                                       \
    FORWARD(HRESULT, GetTexture, (DWORD stage, IDirect3DBaseTexture9 * *texture), (stage, texture))                    \
    FORWARD(HRESULT, SetTexture, (DWORD stage, IDirect3DBaseTexture9 * texture), (stage, texture))                     \
    FORWARD(HRESULT, GetTextureStageState, (DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD * value),                \
            (stage, type, value))                                                                                      \
    FORWARD(HRESULT, SetTextureStageState, (DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value),                  \
            (stage, type, value))                                                                                      \
    FORWARD(HRESULT, GetSamplerState, (DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD * value),                        \
            (sampler, type, value))                                                                                    \
    FORWARD(HRESULT, SetSamplerState, (DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value), (sampler, type, value))  \
    FORWARD(HRESULT, ValidateDevice, (DWORD * passes), (passes))                                                       \
    FORWARD(HRESULT, SetPaletteEntries, (UINT palette, const PALETTEENTRY* entries), (palette, entries))               \
    FORWARD(HRESULT, GetPaletteEntries, (UINT palette, PALETTEENTRY * entries), (palette, entries))                    \
    FORWARD(HRESULT, SetCurrentTexturePalette, (UINT palette), (palette))                                              \
    FORWARD(HRESULT, GetCurrentTexturePalette, (UINT * palette), (palette))                                            \
    FORWARD(HRESULT, SetScissorRect, (const RECT* rect), (rect))                                                       \
    FORWARD(HRESULT, GetScissorRect, (RECT * rect), (rect))                                                            \
    FORWARD(HRESULT, SetSoftwareVertexProcessing, (BOOL software), (software))                                         \
    FORWARD(BOOL, GetSoftwareVertexProcessing, (), ())                                                                 \
    FORWARD(HRESULT, SetNPatchMode, (float segments), (segments))                                                      \
    FORWARD(float, GetNPatchMode, (), ())                                                                              \
    OWN(HRESULT, DrawPrimitive, (D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount),                        \
        (type, startVertex, primitiveCount))                                                                           \
    OWN(HRESULT, DrawIndexedPrimitive,                                                                                 \
        (D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT numVertices, UINT startIndex,           \
         UINT primitiveCount),                                                                                         \
        (type, baseVertexIndex, minVertexIndex, numVertices, startIndex, primitiveCount))                              \
    OWN(HRESULT, DrawPrimitiveUP,                                                                                      \
        (D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData, UINT vertexStride),                       \
        (type, primitiveCount, vertexData, vertexStride))                                                              \
    OWN(HRESULT, DrawIndexedPrimitiveUP,                                                                               \
        (D3DPRIMITIVETYPE type, UINT minVertexIndex, UINT numVertices, UINT primitiveCount, const void* indexData,     \
         D3DFORMAT indexFormat, const void* vertexData, UINT vertexStride),                                            \
        (type, minVertexIndex, numVertices, primitiveCount, indexData, indexFormat, vertexData, vertexStride))         \
    FORWARD(HRESULT, ProcessVertices,                                                                                  \
            (UINT sourceStartIndex, UINT destIndex, UINT vertexCount, IDirect3DVertexBuffer9 * destBuffer,             \
             IDirect3DVertexDeclaration9 * vertexDeclaration, DWORD flags),                                            \
            (sourceStartIndex, destIndex, vertexCount, destBuffer, vertexDeclaration, flags))                          \
    FORWARD(HRESULT, CreateVertexDeclaration,                                                                          \
            (const D3DVERTEXELEMENT9* elements, IDirect3DVertexDeclaration9** declaration), (elements, declaration))   \
    FORWARD(HRESULT, SetVertexDeclaration, (IDirect3DVertexDeclaration9 * declaration), (declaration))                 \
    FORWARD(HRESULT, GetVertexDeclaration, (IDirect3DVertexDeclaration9 * *declaration), (declaration))                \
    FORWARD(HRESULT, SetFVF, (DWORD fvf), (fvf))                                                                       \
    FORWARD(HRESULT, GetFVF, (DWORD * fvf), (fvf))                                                                     \
    FORWARD(HRESULT, CreateVertexShader, (const DWORD* function, IDirect3DVertexShader9** shader), (function, shader)) \
    FORWARD(HRESULT, SetVertexShader, (IDirect3DVertexShader9 * shader), (shader))                                     \
    FORWARD(HRESULT, GetVertexShader, (IDirect3DVertexShader9 * *shader), (shader))                                    \
    FORWARD(HRESULT, SetVertexShaderConstantF, (UINT start, const float* data, UINT count), (start, data, count))      \
    FORWARD(HRESULT, GetVertexShaderConstantF, (UINT start, float* data, UINT count), (start, data, count))            \
    FORWARD(HRESULT, SetVertexShaderConstantI, (UINT start, const int* data, UINT count), (start, data, count))        \
    FORWARD(HRESULT, GetVertexShaderConstantI, (UINT start, int* data, UINT count), (start, data, count))              \
    FORWARD(HRESULT, SetVertexShaderConstantB, (UINT start, const BOOL* data, UINT count), (start, data, count))       \
    FORWARD(HRESULT, GetVertexShaderConstantB, (UINT start, BOOL * data, UINT count), (start, data, count))            \
    FORWARD(HRESULT, SetStreamSource, (UINT stream, IDirect3DVertexBuffer9 * buffer, UINT offsetInBytes, UINT stride), \
            (stream, buffer, offsetInBytes, stride))                                                                   \
    FORWARD(HRESULT, GetStreamSource,                                                                                  \
            (UINT stream, IDirect3DVertexBuffer9 * *buffer, UINT * offsetInBytes, UINT * stride),                      \
            (stream, buffer, offsetInBytes, stride))                                                                   \
    FORWARD(HRESULT, SetStreamSourceFreq, (UINT stream, UINT setting), (stream, setting))                              \
    FORWARD(HRESULT, GetStreamSourceFreq, (UINT stream, UINT * setting), (stream, setting))                            \
    FORWARD(HRESULT, SetIndices, (IDirect3DIndexBuffer9 * indices), (indices))                                         \
    FORWARD(HRESULT, GetIndices, (IDirect3DIndexBuffer9 * *indices), (indices))                                        \
    FORWARD(HRESULT, CreatePixelShader, (const DWORD* function, IDirect3DPixelShader9** shader), (function, shader))   \
    FORWARD(HRESULT, SetPixelShader, (IDirect3DPixelShader9 * shader), (shader))                                       \
    FORWARD(HRESULT, GetPixelShader, (IDirect3DPixelShader9 * *shader), (shader))                                      \
    FORWARD(HRESULT, SetPixelShaderConstantF, (UINT start, const float* data, UINT count), (start, data, count))       \
    FORWARD(HRESULT, GetPixelShaderConstantF, (UINT start, float* data, UINT count), (start, data, count))             \
    FORWARD(HRESULT, SetPixelShaderConstantI, (UINT start, const int* data, UINT count), (start, data, count))         \
    FORWARD(HRESULT, GetPixelShaderConstantI, (UINT start, int* data, UINT count), (start, data, count))               \
    FORWARD(HRESULT, SetPixelShaderConstantB, (UINT start, const BOOL* data, UINT count), (start, data, count))        \
    FORWARD(HRESULT, GetPixelShaderConstantB, (UINT start, BOOL * data, UINT count), (start, data, count))             \
    FORWARD(HRESULT, DrawRectPatch, (UINT handle, const float* numSegments, const D3DRECTPATCH_INFO* info),            \
            (handle, numSegments, info))                                                                               \
    FORWARD(HRESULT, DrawTriPatch, (UINT handle, const float* numSegments, const D3DTRIPATCH_INFO* info),              \
            (handle, numSegments, info))                                                                               \
    FORWARD(HRESULT, DeletePatch, (UINT handle), (handle))                                                             \
    FORWARD(HRESULT, CreateQuery, (D3DQUERYTYPE type, IDirect3DQuery9 * *query), (type, query))
