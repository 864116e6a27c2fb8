#include "x_mesh.h"

#include <cstring>

namespace platform::xfile {
namespace {

std::vector<uint8_t> PackIndices(const std::vector<uint32_t>& indices, bool wide)
{
    std::vector<uint8_t> bytes(indices.size() * (wide ? 4 : 2));
    if (wide) {
        if (!bytes.empty())
            std::memcpy(bytes.data(), indices.data(), bytes.size());
    } else {
        for (size_t i = 0; i < indices.size(); ++i) {
            const uint16_t v = uint16_t(indices[i]);
            std::memcpy(&bytes[i * 2], &v, 2);
        }
    }
    return bytes;
}

}  // namespace

XMesh::XMesh(IDirect3DDevice9* device, DWORD options, LoadedMesh&& mesh)
    : device_(device),
      options_(options),
      fvf_(mesh.fvf),
      stride_(mesh.stride),
      numVertices_(mesh.numVertices),
      numFaces_(mesh.numFaces),
      vertexBuffer_(nullptr),
      indexBuffer_(nullptr),
      attributes_(std::move(mesh.attributes)),
      ranges_(std::move(mesh.ranges))
{
    const bool wide = (options & D3DXMESH_32BIT) != 0;
    vertexBuffer_ = new SystemVertexBuffer(device, std::move(mesh.vertices), D3DFMT_VERTEXDATA, fvf_);
    try {
        indexBuffer_ =
            new SystemIndexBuffer(device, PackIndices(mesh.indices, wide), wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16, 0);
    } catch (...) {
        vertexBuffer_->Release();
        throw;
    }
    device_->AddRef();
}

XMesh::~XMesh()
{
    indexBuffer_->Release();
    vertexBuffer_->Release();
    device_->Release();
}

HRESULT STDMETHODCALLTYPE XMesh::DrawSubset(DWORD AttribId)
{
    // The attribute table is sorted by id and holds only ids that have faces:
    // an id without faces draws nothing.
    const D3DXATTRIBUTERANGE* range = nullptr;
    for (const D3DXATTRIBUTERANGE& r : ranges_) {
        if (r.AttribId == AttribId) {
            range = &r;
            break;
        }
    }
    if (!range)
        return D3D_OK;
    HRESULT hr = device_->SetFVF(fvf_);
    if (FAILED(hr))
        return hr;
    const bool wide = (options_ & D3DXMESH_32BIT) != 0;
    const uint8_t* indices = indexBuffer_->Data() + size_t(range->FaceStart) * 3 * (wide ? 4 : 2);
    return device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, range->VertexStart, range->VertexCount, range->FaceCount,
                                           indices, wide ? D3DFMT_INDEX32 : D3DFMT_INDEX16, vertexBuffer_->Data(),
                                           stride_);
}

DWORD STDMETHODCALLTYPE XMesh::GetNumFaces()
{
    return numFaces_;
}

DWORD STDMETHODCALLTYPE XMesh::GetNumVertices()
{
    return numVertices_;
}

DWORD STDMETHODCALLTYPE XMesh::GetFVF()
{
    return fvf_;
}

DWORD STDMETHODCALLTYPE XMesh::GetNumBytesPerVertex()
{
    return stride_;
}

DWORD STDMETHODCALLTYPE XMesh::GetOptions()
{
    return options_;
}

HRESULT STDMETHODCALLTYPE XMesh::GetDevice(LPDIRECT3DDEVICE9* ppDevice)
{
    if (!ppDevice)
        return D3DERR_INVALIDCALL;
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
}

HRESULT STDMETHODCALLTYPE XMesh::GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9* ppVB)
{
    if (!ppVB)
        return D3DERR_INVALIDCALL;
    vertexBuffer_->AddRef();
    *ppVB = vertexBuffer_;
    return D3D_OK;
}

HRESULT STDMETHODCALLTYPE XMesh::GetIndexBuffer(LPDIRECT3DINDEXBUFFER9* ppIB)
{
    if (!ppIB)
        return D3DERR_INVALIDCALL;
    indexBuffer_->AddRef();
    *ppIB = indexBuffer_;
    return D3D_OK;
}

HRESULT STDMETHODCALLTYPE XMesh::LockVertexBuffer(DWORD Flags, LPVOID* ppData)
{
    return vertexBuffer_->Lock(0, 0, ppData, Flags);
}

HRESULT STDMETHODCALLTYPE XMesh::UnlockVertexBuffer()
{
    return vertexBuffer_->Unlock();
}

HRESULT STDMETHODCALLTYPE XMesh::LockIndexBuffer(DWORD Flags, LPVOID* ppData)
{
    return indexBuffer_->Lock(0, 0, ppData, Flags);
}

HRESULT STDMETHODCALLTYPE XMesh::UnlockIndexBuffer()
{
    return indexBuffer_->Unlock();
}

HRESULT STDMETHODCALLTYPE XMesh::GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize)
{
    // Either output may be null; with both, the table is copied in full.
    if (pAttribTable && !ranges_.empty())
        std::memcpy(pAttribTable, ranges_.data(), ranges_.size() * sizeof(D3DXATTRIBUTERANGE));
    if (pAttribTableSize)
        *pAttribTableSize = DWORD(ranges_.size());
    return D3D_OK;
}

HRESULT STDMETHODCALLTYPE XMesh::LockAttributeBuffer(DWORD, DWORD** ppData)
{
    if (!ppData)
        return D3DERR_INVALIDCALL;
    *ppData = attributes_.data();
    return D3D_OK;
}

HRESULT STDMETHODCALLTYPE XMesh::UnlockAttributeBuffer()
{
    return D3D_OK;
}

}  // namespace platform::xfile
