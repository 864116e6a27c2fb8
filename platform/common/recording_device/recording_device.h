// A Direct3D 9 device for tests: it draws nothing, keeps the state that the
// Set calls establish (so Get calls and D3DX helpers work against it), creates
// memory-backed textures and buffers, records every call with its arguments,
// and can be told to fail chosen methods.
#pragma once

#include "interfaces/default_state.h"
#include "recording_device/sdk_interface_rest.h"

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct Call {
    std::string name;
    // Numeric arguments in call order (enums, counts, flags, floats).
    std::vector<double> args;
    // The resource passed, for SetTexture, SetStreamSource and SetIndices.
    const void* object = nullptr;
    // Copies of pointed-to records, for SetTransform and SetMaterial.
    D3DMATRIX matrix{};
    D3DMATERIAL9 material{};
};

class RecordingDevice final : public DeviceRest {
public:
    RecordingDevice();
    ~RecordingDevice();
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

    // Recording. When recording is off, calls are only counted per method
    // (no allocation), which suits allocation checks and benchmarks.
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<Call>& Calls() const { return calls_; }
    void ClearCalls();
    std::vector<Call> CallsNamed(const std::string& name) const;
    size_t Count(const std::string& name) const;
    // The method names of the recorded calls, in order.
    std::vector<std::string> Names() const;

    // Makes the next `times` calls of `method` return `result` (a negative
    // HRESULT); times < 0 means every call from now on.
    void Fail(const std::string& method, HRESULT result = E_FAIL, int times = -1);
    void StopFailing(const std::string& method);

    // Current state, as the Set calls left it.
    DWORD RenderState(D3DRENDERSTATETYPE state) const;
    DWORD SamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type) const;
    D3DMATRIX Transform(D3DTRANSFORMSTATETYPE state) const;
    IDirect3DBaseTexture9* BoundTexture(DWORD stage) const;
    const D3DMATERIAL9& Material() const { return material_; }
    void SetViewportSize(DWORD width, DWORD height);

    // Number of textures and buffers created through this device and not yet
    // released: zero at the end of a test means nothing leaked.
    int LiveResources() const { return liveResources_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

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

#ifdef _WIN32
    // What the SDK's D3DX asks of a device while it loads textures and meshes:
    // the capabilities and formats of a plain hardware device, the adapter's
    // display mode, and vertex declarations. These are answered, not recorded,
    // so the recorded calls stay those the game makes itself.
    HRESULT STDMETHODCALLTYPE GetDeviceCaps(D3DCAPS9* pCaps) override;
    HRESULT STDMETHODCALLTYPE GetDisplayMode(UINT iSwapChain, D3DDISPLAYMODE* pMode) override;
    HRESULT STDMETHODCALLTYPE GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) override;
    HRESULT STDMETHODCALLTYPE CreateVertexDeclaration(const D3DVERTEXELEMENT9* pVertexElements,
                                                      IDirect3DVertexDeclaration9** ppDecl) override;
    HRESULT STDMETHODCALLTYPE SetVertexDeclaration(IDirect3DVertexDeclaration9* pDecl) override;
    HRESULT STDMETHODCALLTYPE GetVertexDeclaration(IDirect3DVertexDeclaration9** ppDecl) override;
#endif

    // Used by the resources this device creates.
    void ResourceCreated()
    {
        ++liveResources_;
    }
    void ResourceDestroyed()
    {
        --liveResources_;
    }

private:
    // Records the call (or counts it) and returns the failure set for it, or S_OK.
    HRESULT Enter(const char* name, std::initializer_list<double> args, const void* object = nullptr);
    void ResetState();

    bool recording_ = true;
    std::vector<Call> calls_;
    std::map<std::string, size_t, std::less<>> counts_;
    struct Failure {
        HRESULT result;
        int remaining;
    };
    std::map<std::string, Failure, std::less<>> failures_;

    ULONG refs_ = 1;
    int liveResources_ = 0;
    platform::d3d9::RenderStates renderStates_{};
    std::array<platform::d3d9::SamplerStates, platform::d3d9::kSamplerCount> samplerStates_{};
    std::array<platform::d3d9::StageStates, platform::d3d9::kStageCount> stageStates_{};
    std::map<DWORD, D3DMATRIX> transforms_;
    std::array<IDirect3DBaseTexture9*, 8> textures_{};
    D3DMATERIAL9 material_{};
    D3DVIEWPORT9 viewport_{0, 0, 800, 600, 0.0f, 1.0f};
    DWORD fvf_ = 0;
    IDirect3DVertexBuffer9* stream_ = nullptr;
    UINT streamOffset_ = 0;
    UINT streamStride_ = 0;
    IDirect3DIndexBuffer9* indices_ = nullptr;
#ifdef _WIN32
    // The Direct3D object GetDirect3D hands out; owned by the device.
    IDirect3D9* direct3d_ = nullptr;
    IDirect3DVertexDeclaration9* declaration_ = nullptr;
#endif
};

}  // namespace testsupport
