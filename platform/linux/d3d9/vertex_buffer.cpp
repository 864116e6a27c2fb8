#include "d3d9/vertex_buffer.h"

#include "d3d9/buffer_lock.h"

#include <new>

namespace platform::d3d9 {

HRESULT VertexBuffer::Create(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, VertexBuffer** out)
{
    *out = nullptr;
    if (length == 0 || pool > D3DPOOL_SCRATCH)
        return D3DERR_INVALIDCALL;
    if (fvf != 0) {
        const FvfLayout layout = DescribeFvf(fvf);
        if (layout.valid && length < layout.size)
            return D3DERR_INVALIDCALL;
    }
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[length]());
    if (!bytes)
        return D3DERR_OUTOFVIDEOMEMORY;
    const D3DVERTEXBUFFER_DESC desc{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage, pool, length, fvf};
    VertexBuffer* buffer = new (std::nothrow) VertexBuffer(device, std::move(bytes), desc);
    if (!buffer)
        return E_OUTOFMEMORY;
    *out = buffer;
    return D3D_OK;
}

VertexBuffer::VertexBuffer(Device* device, std::unique_ptr<uint8_t[]> bytes, const D3DVERTEXBUFFER_DESC& desc)
    : Resource(device), bytes_(std::move(bytes)), desc_(desc)
{
}

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (!LockRange(desc_.Size, offset, size))
        return D3DERR_INVALIDCALL;
    ++locks_;
    *data = bytes_.get() + offset;
    return D3D_OK;
}

HRESULT VertexBuffer::Unlock()
{
    if (locks_ == 0)
        return D3DERR_INVALIDCALL;
    --locks_;
    return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

}  // namespace platform::d3d9
