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
#include "interfaces/direct3d9_methods.h"
#include "interfaces/fvf_layout.h"
#include "interfaces/method_table.h"

#include <d3d9.h>

#include <memory>

namespace platform::d3d9 {

class Device final : public platform::com::Object<IDirect3DDevice9> {
public:
    // Creates a device over `renderer`; `params` are already checked and complete.
    static HRESULT Create(IDirect3D9* direct3d, D3DDEVTYPE type, std::unique_ptr<Renderer> renderer,
                          const D3DPRESENT_PARAMETERS& params, Device** out);

    // IDirect3DDevice9: the methods of our d3d9.h (interfaces/direct3d9_methods.h).
    VALDRUNE_IDIRECT3DDEVICE9_METHODS(VALDRUNE_DECLARE_OVERRIDE, VALDRUNE_NO_METHOD)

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
