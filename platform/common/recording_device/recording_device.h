// A Direct3D 9 device for tests: it draws nothing, keeps the state that the
// Set calls establish (so Get calls and D3DX helpers work against it), creates
// memory-backed textures and buffers, records every call with its arguments,
// and can be told to fail chosen methods. With it a Direct3D object that
// records the devices asked of it and hands out the ones a test gives it.
#pragma once

#include "interfaces/default_state.h"
#include "interfaces/direct3d9_methods.h"
#include "interfaces/method_table.h"
#include "recording_device/sdk_interface_rest.h"

#include <d3d9.h>

#include <array>
#include <cstdint>
#include <functional>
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

// One call of IDirect3D9::CreateDevice, with the presentation parameters
// copied as they were passed.
struct DeviceCreation {
    UINT adapter = 0;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    HWND focusWindow = nullptr;
    DWORD behaviour = 0;
    bool hasParameters = false;
    D3DPRESENT_PARAMETERS parameters{};
};

// A Direct3D 9 object for tests: one adapter (in the Windows build in a
// 32-bit desktop mode, with the capabilities of a plain hardware device,
// which the SDK's D3DX asks for). It records each CreateDevice and answers it
// with the device `makeDevice` gives, after filling in a back buffer count of
// 0 as 1 as Direct3D does; without `makeDevice` it creates none
// (D3DERR_NOTAVAILABLE). The test owns it as an ordinary object; references
// only count.
class RecordingDirect3D final : public IDirect3D9 {
public:
    using DeviceMaker = std::function<IDirect3DDevice9*()>;

    explicit RecordingDirect3D(DeviceMaker makeDevice = nullptr);
    RecordingDirect3D(const RecordingDirect3D&) = delete;
    RecordingDirect3D& operator=(const RecordingDirect3D&) = delete;

    // Every CreateDevice call so far, in order.
    const std::vector<DeviceCreation>& Creations() const { return creations_; }
    // Makes the next `count` creations fail with `result`.
    void FailCreations(int count, HRESULT result = D3DERR_NOTAVAILABLE);
    ULONG References() const { return refs_; }

    // IUnknown: no interface is answered.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IDirect3D9: every method of this build's headers.
    VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECT3D9_METHODS, VALDRUNE_DECLARE_OVERRIDE)

private:
    DeviceMaker makeDevice_;
    std::vector<DeviceCreation> creations_;
    int failing_ = 0;
    HRESULT failure_ = D3DERR_NOTAVAILABLE;
    ULONG refs_ = 1;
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

    // IDirect3DDevice9: the game's methods (interfaces/direct3d9_methods.h).
    // Each is recorded under its name, with its numeric arguments (Reset's:
    // the back buffer's width and height and the presentation interval).
    VALDRUNE_IDIRECT3DDEVICE9_METHODS(VALDRUNE_DECLARE_OVERRIDE, VALDRUNE_NO_METHOD)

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
