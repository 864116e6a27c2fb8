#include "d3d9/index_buffer.h"

#include "d3d9/buffer_lock.h"

#include <new>

namespace platform::d3d9 {

HRESULT IndexBuffer::Create(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IndexBuffer** out)
{
    *out = nullptr;
    if (length == 0 || pool > D3DPOOL_SCRATCH || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[length]());
    if (!bytes)
        return D3DERR_OUTOFVIDEOMEMORY;
    const D3DINDEXBUFFER_DESC desc{format, D3DRTYPE_INDEXBUFFER, usage, pool, length};
    IndexBuffer* buffer = new (std::nothrow) IndexBuffer(device, std::move(bytes), desc);
    if (!buffer)
        return E_OUTOFMEMORY;
    *out = buffer;
    return D3D_OK;
}

IndexBuffer::IndexBuffer(Device* device, std::unique_ptr<uint8_t[]> bytes, const D3DINDEXBUFFER_DESC& desc)
    : Resource(device), bytes_(std::move(bytes)), desc_(desc)
{
}

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    if (!data)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if (!LockRange(desc_.Size, offset, size))
        return D3DERR_INVALIDCALL;
    ++locks_;
    if (!(flags & D3DLOCK_READONLY))
        written_ = true;
    *data = bytes_.get() + offset;
    return D3D_OK;
}

HRESULT IndexBuffer::Unlock()
{
    if (locks_ == 0)
        return D3DERR_INVALIDCALL;
    if (--locks_ == 0 && written_) {
        written_ = false;
        UINT largest = 0;
        const UINT count = IndexCount();
        if (Is32Bit()) {
            for (UINT i = 0; i < count; ++i) {
                uint32_t v;
                __builtin_memcpy(&v, bytes_.get() + 4 * size_t(i), 4);
                largest = v > largest ? v : largest;
            }
        } else {
            for (UINT i = 0; i < count; ++i) {
                uint16_t v;
                __builtin_memcpy(&v, bytes_.get() + 2 * size_t(i), 2);
                largest = v > largest ? v : largest;
            }
        }
        maxIndex_ = largest;
    }
    return D3D_OK;
}

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

}  // namespace platform::d3d9
