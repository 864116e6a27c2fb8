// The Direct3D object: one adapter, devices of type HAL and REF over OpenGL,
// NULLREF over nothing.
//
// Our extension for tests and tools: a HAL or REF device created with no
// window at all (null focus and device windows) renders into its back buffer
// only; Present then shows nothing.
#pragma once

#include <d3d9.h>

namespace d3d9 {

class Direct3D9 final : public IDirect3D9 {
public:
    Direct3D9() = default;
    Direct3D9(const Direct3D9&) = delete;
    Direct3D9& operator=(const Direct3D9&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    UINT STDMETHODCALLTYPE GetAdapterCount() override;
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                           D3DPRESENT_PARAMETERS* pPresentationParameters,
                                           IDirect3DDevice9** ppReturnedDeviceInterface) override;

private:
    ~Direct3D9() = default;
    ULONG refs_ = 1;
};

// Whether riid names IUnknown.
bool IsUnknownInterface(REFIID riid);

}  // namespace d3d9
