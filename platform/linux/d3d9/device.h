// IDirect3DDevice9 over a Renderer. The device checks arguments as Direct3D
// does, keeps every state (device_state.h) and its bindings, and hands the
// renderer only valid requests. Its methods are split by concern:
// device.cpp (lifetime, scene, clear, present, reset), device_set_get.cpp
// (Set/Get of states, transforms, viewport, material), device_resources.cpp
// (creation and binding of resources), device_draw.cpp (draw calls).
#pragma once

#include "com/com_object.h"
#include "d3d9/device_state.h"
#include "d3d9/renderer.h"
#include "interfaces/fvf_layout.h"

#include <d3d9.h>

#include <memory>

namespace platform::d3d9 {

class Device final : public platform::com::Object<IDirect3DDevice9> {
public:
    // Creates a device over `renderer`; `params` are already checked and complete.
    static HRESULT Create(IDirect3D9* direct3d, D3DDEVTYPE type, std::unique_ptr<Renderer> renderer,
                          const D3DPRESENT_PARAMETERS& params, Device** out);

    // IDirect3DDevice9
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel() override;
    HRESULT STDMETHODCALLTYPE GetDirect3D(IDirect3D9** ppD3D9) override;
    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
    HRESULT STDMETHODCALLTYPE Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                                      const RGNDATA* pDirtyRegion) override;
    HRESULT STDMETHODCALLTYPE CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, IDirect3DTexture9** ppTexture,
                                            HANDLE* pSharedHandle) override;
    HRESULT STDMETHODCALLTYPE CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                                 IDirect3DVertexBuffer9** ppVertexBuffer,
                                                 HANDLE* pSharedHandle) override;
    HRESULT STDMETHODCALLTYPE CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                                IDirect3DIndexBuffer9** ppIndexBuffer, HANDLE* pSharedHandle) override;
    HRESULT STDMETHODCALLTYPE BeginScene() override;
    HRESULT STDMETHODCALLTYPE EndScene() override;
    HRESULT STDMETHODCALLTYPE Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                                    DWORD Stencil) override;
    HRESULT STDMETHODCALLTYPE SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
    HRESULT STDMETHODCALLTYPE GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
    HRESULT STDMETHODCALLTYPE SetViewport(const D3DVIEWPORT9* pViewport) override;
    HRESULT STDMETHODCALLTYPE GetViewport(D3DVIEWPORT9* pViewport) override;
    HRESULT STDMETHODCALLTYPE SetMaterial(const D3DMATERIAL9* pMaterial) override;
    HRESULT STDMETHODCALLTYPE GetMaterial(D3DMATERIAL9* pMaterial) override;
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
    HRESULT STDMETHODCALLTYPE GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
    HRESULT STDMETHODCALLTYPE GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture) override;
    HRESULT STDMETHODCALLTYPE SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture) override;
    HRESULT STDMETHODCALLTYPE GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
    HRESULT STDMETHODCALLTYPE SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
    HRESULT STDMETHODCALLTYPE GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue) override;
    HRESULT STDMETHODCALLTYPE SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                            UINT PrimitiveCount) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex,
                                                   UINT MinVertexIndex, UINT NumVertices, UINT startIndex,
                                                   UINT primCount) override;
    HRESULT STDMETHODCALLTYPE DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                              const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) override;
    HRESULT STDMETHODCALLTYPE DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                                     UINT NumVertices, UINT PrimitiveCount, const void* pIndexData,
                                                     D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData,
                                                     UINT VertexStreamZeroStride) override;
    HRESULT STDMETHODCALLTYPE SetFVF(DWORD FVF) override;
    HRESULT STDMETHODCALLTYPE GetFVF(DWORD* pFVF) override;
    HRESULT STDMETHODCALLTYPE SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData,
                                              UINT OffsetInBytes, UINT Stride) override;
    HRESULT STDMETHODCALLTYPE GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData,
                                              UINT* pOffsetInBytes, UINT* pStride) override;
    HRESULT STDMETHODCALLTYPE SetIndices(IDirect3DIndexBuffer9* pIndexData) override;
    HRESULT STDMETHODCALLTYPE GetIndices(IDirect3DIndexBuffer9** ppIndexData) override;

    // Used by the resources.
    void ResourceCreated() { ++liveResources_; }
    void ResourceDestroyed();
    Renderer& GetRenderer() { return *renderer_; }
    D3DDEVTYPE Type() const { return type_; }
    // The object the program holds for this device, which a resource's
    // GetDevice gives: the device itself, or the object that stands for it
    // (extras/layer.h) while that lives.
    IDirect3DDevice9* Face() const { return face_; }
    // `face`: the object that stands for the device from now on; null when
    // it goes.
    void SetFace(IDirect3DDevice9* face) { face_ = face ? face : this; }

private:
    Device(IDirect3D9* direct3d, D3DDEVTYPE type, std::unique_ptr<Renderer> renderer,
           const D3DPRESENT_PARAMETERS& params);
    ~Device() override;
    bool Implements(REFIID riid) override;
    // The last public reference drops the bindings; the object itself stays
    // until its last resource goes.
    void LastReleased() override;

    void ReleaseBindings();
    void RestoreDefaults();
    void NoteRenderState(DWORD state, DWORD value);
    // Sends a validated draw to the renderer unless nothing would be drawn.
    HRESULT Submit(D3DPRIMITIVETYPE type, const FvfLayout& layout, const uint8_t* vertices, UINT stride, UINT count,
                   const void* indices, bool index32);
    HRESULT CheckDrawable(D3DPRIMITIVETYPE type, FvfLayout* layout) const;

    IDirect3D9* direct3d_;
    IDirect3DDevice9* face_ = this;
    D3DDEVTYPE type_;
    std::unique_ptr<Renderer> renderer_;
    D3DPRESENT_PARAMETERS params_;
    DeviceState state_;
    ULONG liveResources_ = 0;
    bool releasing_ = false;
    bool inScene_ = false;
    bool lost_ = false;  // a Reset failed to make the back buffer
    // FVF last described, to skip recomputing its layout on every draw.
    DWORD layoutFvf_ = 0;
    FvfLayout layout_;
};

}  // namespace platform::d3d9
