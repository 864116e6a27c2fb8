// The Direct3D object: one adapter, devices of type HAL and REF over OpenGL,
// NULLREF over nothing.
//
// Our extension for tests and tools: a HAL or REF device created with no
// window at all (null focus and device windows) renders into its back buffer
// only; Present then shows nothing.
#pragma once

#include "com/com_object.h"

#include <d3d9.h>

namespace platform::d3d9 {

class Direct3D9 final : public platform::com::Object<IDirect3D9> {
public:
    Direct3D9() = default;
    UINT STDMETHODCALLTYPE GetAdapterCount() override;
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                                           D3DPRESENT_PARAMETERS* pPresentationParameters,
                                           IDirect3DDevice9** ppReturnedDeviceInterface) override;

private:
    ~Direct3D9() override = default;
    bool Implements(REFIID riid) override;
};

}  // namespace platform::d3d9
