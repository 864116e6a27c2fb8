// Reference counting and device link shared by textures and buffers.
//
// A resource keeps its device object alive (not its public reference count):
// releasing the last public reference of a device drops its bindings, and the
// device object itself goes when its last resource goes.
#pragma once

#include "d3d9/device.h"

#include <d3d9.h>

namespace d3d9 {

bool MatchesResourceInterface(REFIID riid, D3DRESOURCETYPE type);

template <class Interface>
class Resource : public Interface {
public:
    explicit Resource(Device* device) : device_(device) { device_->ResourceCreated(); }
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (!MatchesResourceInterface(riid, this->GetType())) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *out = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        if (refs_ == 0)
            return 0;
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** out) override
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        device_->AddRef();
        *out = device_;
        return D3D_OK;
    }

    Device* OwnerDevice() const { return device_; }

protected:
    virtual ~Resource() { device_->ResourceDestroyed(); }

    Device* device_;
    ULONG refs_ = 1;
};

}  // namespace d3d9
