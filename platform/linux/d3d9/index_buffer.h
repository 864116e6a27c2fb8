// Index buffers, 16 or 32 bits an index, kept in system memory like vertex
// buffers.
#pragma once

#include "d3d9/resource.h"

#include <cstdint>
#include <memory>

namespace platform::d3d9 {

class IndexBuffer final : public Resource<IDirect3DIndexBuffer9> {
public:
    static HRESULT Create(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IndexBuffer** out);

    D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT STDMETHODCALLTYPE Lock(UINT OffsetToLock, UINT SizeToLock, void** ppbData, DWORD Flags) override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    HRESULT STDMETHODCALLTYPE GetDesc(D3DINDEXBUFFER_DESC* pDesc) override;

    const uint8_t* Data() const { return bytes_.get(); }
    UINT Size() const { return desc_.Size; }
    bool Is32Bit() const { return desc_.Format == D3DFMT_INDEX32; }
    UINT IndexCount() const { return desc_.Size / (Is32Bit() ? 4 : 2); }
    // The largest index in the buffer, recomputed after each write lock, so
    // that most draws need not scan their indices to stay inside the vertices.
    UINT MaxIndex() const { return maxIndex_; }
    bool MaxIndexKnown() const { return locks_ == 0; }

private:
    IndexBuffer(Device* device, std::unique_ptr<uint8_t[]> bytes, const D3DINDEXBUFFER_DESC& desc);
    ~IndexBuffer() override = default;

    std::unique_ptr<uint8_t[]> bytes_;
    D3DINDEXBUFFER_DESC desc_;
    UINT locks_ = 0;
    bool written_ = false;
    UINT maxIndex_ = 0;
};

}  // namespace platform::d3d9
