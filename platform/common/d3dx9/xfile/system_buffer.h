// Vertex and index buffers held in system memory, as a mesh loaded with
// D3DXMESH_SYSTEMMEM keeps them. They belong to no device pool: the device
// only ever sees their contents through the UP drawing calls.
#pragma once

#include "com/com_object.h"
#include "d3dx9/sdk_methods.h"

#include <d3d9.h>

#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform::xfile {

template <class Interface>
class SystemBuffer final : public platform::com::Object<Interface> {
public:
    using Desc = std::conditional_t<std::is_same_v<Interface, IDirect3DVertexBuffer9>, D3DVERTEXBUFFER_DESC,
                                    D3DINDEXBUFFER_DESC>;

    // format: D3DFMT_VERTEXDATA for vertices, D3DFMT_INDEX16/32 for indices.
    SystemBuffer(IDirect3DDevice9* device, std::vector<uint8_t> bytes, D3DFORMAT format, DWORD fvf)
        : device_(device), bytes_(std::move(bytes)), format_(format), fvf_(fvf)
    {
        if (device_)
            device_->AddRef();
    }
    uint8_t* Data() { return bytes_.data(); }
    size_t Size() const { return bytes_.size(); }

    HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** ppDevice) override
    {
        if (!ppDevice)
            return D3DERR_INVALIDCALL;
        *ppDevice = device_;
        if (device_)
            device_->AddRef();
        return device_ ? D3D_OK : D3DERR_INVALIDCALL;
    }
    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override
    {
        return std::is_same_v<Interface, IDirect3DVertexBuffer9> ? D3DRTYPE_VERTEXBUFFER : D3DRTYPE_INDEXBUFFER;
    }
    HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD) override
    {
        if (!ppbData)
            return D3DERR_INVALIDCALL;
        *ppbData = nullptr;
        if (OffsetToLock > bytes_.size() || SizeToLock > bytes_.size() - OffsetToLock)
            return D3DERR_INVALIDCALL;
        *ppbData = bytes_.data() + OffsetToLock;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE Unlock() override { return D3D_OK; }
    VALDRUNE_SDK_RESOURCE_METHODS
    HRESULT STDMETHODCALLTYPE GetDesc(Desc* pDesc) override
    {
        if (!pDesc)
            return D3DERR_INVALIDCALL;
        *pDesc = Desc{};
        pDesc->Format = format_;
        pDesc->Type = GetType();
        pDesc->Pool = D3DPOOL_SYSTEMMEM;
        pDesc->Size = UINT(bytes_.size());
        if constexpr (std::is_same_v<Interface, IDirect3DVertexBuffer9>)
            pDesc->FVF = fvf_;
        return D3D_OK;
    }

private:
    ~SystemBuffer() override
    {
        if (device_)
            device_->Release();
    }
    // None, as for the other D3DX objects.
    bool Implements(REFIID) override { return false; }

    IDirect3DDevice9* device_;
    std::vector<uint8_t> bytes_;
    D3DFORMAT format_;
    DWORD fvf_;
};

using SystemVertexBuffer = SystemBuffer<IDirect3DVertexBuffer9>;
using SystemIndexBuffer = SystemBuffer<IDirect3DIndexBuffer9>;

}  // namespace platform::xfile
