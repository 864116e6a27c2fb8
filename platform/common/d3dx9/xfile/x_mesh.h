// ID3DXMesh with its vertices, indices and attributes in system memory.
// DrawSubset draws through the public IDirect3DDevice9 interface only:
// SetFVF, then one DrawIndexedPrimitiveUP over the subset's triangles.
// QueryInterface answers no interface (no identifiers are published here).
#pragma once

#include "com/com_object.h"
#include "d3dx9/sdk_methods.h"
#include "system_buffer.h"
#include "xfile_reader.h"

#include <d3dx9.h>

namespace platform::xfile {

class XMesh final : public platform::com::Object<ID3DXMesh> {
public:
    // Takes the vertex, index and attribute data of a loaded mesh; indices are
    // stored as 32-bit values when options has D3DXMESH_32BIT, else 16-bit
    // (the caller checks that they fit).
    XMesh(IDirect3DDevice9* device, DWORD options, LoadedMesh&& mesh);
    HRESULT STDMETHODCALLTYPE DrawSubset(DWORD AttribId) override;
    DWORD STDMETHODCALLTYPE GetNumFaces() override;
    DWORD STDMETHODCALLTYPE GetNumVertices() override;
    DWORD STDMETHODCALLTYPE GetFVF() override;
    DWORD STDMETHODCALLTYPE GetNumBytesPerVertex() override;
    DWORD STDMETHODCALLTYPE GetOptions() override;
    HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* ppDevice) override;
    HRESULT STDMETHODCALLTYPE GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9* ppVB) override;
    HRESULT STDMETHODCALLTYPE GetIndexBuffer(LPDIRECT3DINDEXBUFFER9* ppIB) override;
    HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD Flags, LPVOID* ppData) override;
    HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() override;
    HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD Flags, LPVOID* ppData) override;
    HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() override;
    HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE* pAttribTable, DWORD* pAttribTableSize) override;
    HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD Flags, DWORD** ppData) override;
    HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() override;
    VALDRUNE_SDK_MESH_METHODS

private:
    ~XMesh() override;
    bool Implements(REFIID) override { return false; }

    IDirect3DDevice9* device_;
    DWORD options_;
    DWORD fvf_;
    DWORD stride_;
    DWORD numVertices_;
    DWORD numFaces_;
    SystemVertexBuffer* vertexBuffer_;
    SystemIndexBuffer* indexBuffer_;
    std::vector<DWORD> attributes_;
    std::vector<D3DXATTRIBUTERANGE> ranges_;
};

}  // namespace platform::xfile
