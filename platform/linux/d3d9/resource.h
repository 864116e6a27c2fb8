// The device link shared by textures and buffers; their counting is the
// shared COM base's (com/com_object.h).
//
// A resource keeps its device object alive (not its public reference count):
// releasing the last public reference of a device drops its bindings, and the
// device object itself goes when its last resource goes. GetDevice gives the
// object the program holds for the device (Device::Face).
#pragma once

#include "com/com_object.h"
#include "d3d9/device.h"

#include <d3d9.h>

namespace platform::d3d9 {

bool MatchesResourceInterface(REFIID riid, D3DRESOURCETYPE type);

template <class Interface>
class Resource : public platform::com::Object<Interface> {
public:
    explicit Resource(Device* device) : device_(device) { device_->ResourceCreated(); }

    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** out) override
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        IDirect3DDevice9* face = device_->Face();
        face->AddRef();
        *out = face;
        return D3D_OK;
    }

    Device* OwnerDevice() const { return device_; }

protected:
    ~Resource() override { device_->ResourceDestroyed(); }
    bool Implements(REFIID riid) override { return MatchesResourceInterface(riid, this->GetType()); }

    Device* device_;
};

}  // namespace platform::d3d9
