// Vertex buffers. Their contents stay in system memory, which the renderer
// reads at draw time; there is nothing to upload on unlock.
#pragma once

#include "d3d9/resource.h"

#include <cstdint>
#include <memory>

namespace platform::d3d9 {

class VertexBuffer final : public Resource<IDirect3DVertexBuffer9> {
public:
    static HRESULT Create(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, VertexBuffer** out);

    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DVERTEXBUFFER_DESC* pDesc) override;

    const uint8_t* Data() const { return bytes_.get(); }
    UINT Size() const { return desc_.Size; }

private:
    VertexBuffer(Device* device, std::unique_ptr<uint8_t[]> bytes, const D3DVERTEXBUFFER_DESC& desc);
    ~VertexBuffer() override = default;

    std::unique_ptr<uint8_t[]> bytes_;
    D3DVERTEXBUFFER_DESC desc_;
    UINT locks_ = 0;
};

}  // namespace platform::d3d9
