// Creation of textures and buffers, and their bindings. A binding holds a
// reference, as in Direct3D: the bound object lives until it is unbound.
#include "d3d9/device.h"

#include "d3d9/index_buffer.h"
#include "d3d9/texture.h"
#include "d3d9/vertex_buffer.h"

namespace platform::d3d9 {
namespace {

template <class T>
void Rebind(T*& slot, T* object)
{
    if (object)
        object->AddRef();
    T* old = slot;
    slot = object;
    if (old)
        old->Release();
}

}  // namespace

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DTexture9** out, HANDLE* sharedHandle)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (sharedHandle)
        return D3DERR_INVALIDCALL;
    Texture* texture = nullptr;
    const HRESULT hr = Texture::Create(this, width, height, levels, usage, format, pool, &texture);
    if (SUCCEEDED(hr))
        *out = texture;
    return hr;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** out,
                                   HANDLE* sharedHandle)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (sharedHandle)
        return D3DERR_INVALIDCALL;
    VertexBuffer* buffer = nullptr;
    const HRESULT hr = VertexBuffer::Create(this, length, usage, fvf, pool, &buffer);
    if (SUCCEEDED(hr))
        *out = buffer;
    return hr;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** out,
                                  HANDLE* sharedHandle)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (sharedHandle)
        return D3DERR_INVALIDCALL;
    IndexBuffer* buffer = nullptr;
    const HRESULT hr = IndexBuffer::Create(this, length, usage, format, pool, &buffer);
    if (SUCCEEDED(hr))
        *out = buffer;
    return hr;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    if (stage >= kStageCount)
        return D3DERR_INVALIDCALL;
    Texture* ours = nullptr;
    if (texture) {
        if (texture->GetType() != D3DRTYPE_TEXTURE)
            return D3DERR_INVALIDCALL;
        ours = static_cast<Texture*>(static_cast<IDirect3DTexture9*>(texture));
        if (ours->OwnerDevice() != this)
            return D3DERR_INVALIDCALL;
    }
    if (state_.textures[stage] == ours)
        return D3D_OK;
    Rebind(state_.textures[stage], ours);
    if (stage == 0)
        state_.dirty |= kDirtyTexture | kDirtySampler | kDirtyStage;
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture)
{
    if (!texture || stage >= kStageCount)
        return D3DERR_INVALIDCALL;
    Texture* bound = state_.textures[stage];
    if (bound)
        bound->AddRef();
    *texture = bound;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride)
{
    if (stream != 0)
        return D3DERR_INVALIDCALL;
    VertexBuffer* ours = static_cast<VertexBuffer*>(buffer);
    if (ours && ours->OwnerDevice() != this)
        return D3DERR_INVALIDCALL;
    Rebind(state_.stream, ours);
    state_.streamOffset = offset;
    state_.streamStride = stride;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer9** buffer, UINT* offset, UINT* stride)
{
    if (stream != 0 || !buffer || !offset || !stride)
        return D3DERR_INVALIDCALL;
    if (state_.stream)
        state_.stream->AddRef();
    *buffer = state_.stream;
    *offset = state_.streamOffset;
    *stride = state_.streamStride;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* indices)
{
    IndexBuffer* ours = static_cast<IndexBuffer*>(indices);
    if (ours && ours->OwnerDevice() != this)
        return D3DERR_INVALIDCALL;
    Rebind(state_.indices, ours);
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** indices)
{
    if (!indices)
        return D3DERR_INVALIDCALL;
    if (state_.indices)
        state_.indices->AddRef();
    *indices = state_.indices;
    return D3D_OK;
}

}  // namespace platform::d3d9
