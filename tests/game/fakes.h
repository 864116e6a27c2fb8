// Small test doubles for the D3DX objects the actors draw through: a mesh and
// a sprite that record what they are asked to do.
#pragma once

#include "sdk_d3dx_interface_rest.h"

#include <d3dx9.h>

#include <string>
#include <vector>

namespace gametest {

// Gives a fake the reference counting of a COM object without its self-deletion. The count starts
// at 1, standing for the reference its first holder will release, so a test can put a fake on the
// stack and still see whether the code under test let go of it.
template <class Interface>
class Counted : public Interface {
public:
    virtual ~Counted() = default;
    // The out pointer is cleared as COM requires on failure, and no reference is added.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Nothing is deleted at zero; only the optional flag is raised.
        const ULONG left = --refs;
        if (left == 0 && released)
            *released = true;
        return left;
    }
    ULONG refs = 1;
    // Set when the last reference goes; the object itself stays owned by the test.
    bool* released = nullptr;
};

// Keeps the subset ids passed to DrawSubset in call order. The size queries report an empty mesh,
// and the methods that would hand out a device, buffer or table fail without writing to their out
// parameters.
class FakeMesh final : public Counted<testsupport::MeshRest> {
public:
    HRESULT STDMETHODCALLTYPE DrawSubset(DWORD id) override
    {
        if (record)
            subsets.push_back(id);
        return S_OK;
    }
    DWORD STDMETHODCALLTYPE GetNumFaces() override { return 0; }
    DWORD STDMETHODCALLTYPE GetNumVertices() override { return 0; }
    DWORD STDMETHODCALLTYPE GetFVF() override { return 0; }
    DWORD STDMETHODCALLTYPE GetNumBytesPerVertex() override { return 0; }
    DWORD STDMETHODCALLTYPE GetOptions() override { return 0; }
    HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIndexBuffer(LPDIRECT3DINDEXBUFFER9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD, LPVOID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD, LPVOID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD, DWORD**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() override { return E_NOTIMPL; }

    std::vector<DWORD> subsets;
    // Off: nothing is kept, so drawing allocates nothing.
    bool record = true;
};

// One Draw call's arguments. The rectangle and position are copied, since the caller's pointers
// need not outlive the call; the texture is a bare pointer on which no reference is taken.
struct SpriteDraw {
    IDirect3DTexture9* texture;
    bool hasRect;
    RECT rect;
    D3DXVECTOR3 position;
    D3DCOLOR color;
};

// Keeps two records: log holds the order of Begin, Draw and End, and draws holds the arguments of
// the Draw calls. The other methods leave no trace.
class FakeSprite final : public Counted<testsupport::SpriteRest> {
public:
    HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Begin(DWORD flags) override
    {
        if (record)
            log.push_back("Begin");
        // Stored even when recording is off, as it needs no allocation.
        beginFlags = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Draw(LPDIRECT3DTEXTURE9 texture, const RECT* rect, const D3DXVECTOR3*,
                                   const D3DXVECTOR3* position, D3DCOLOR color) override
    {
        if (!record)
            return S_OK;
        log.push_back("Draw");
        // A null rectangle is stored as an empty one with hasRect false, which tells it from a
        // real empty rectangle. A null position becomes the origin, and the centre argument is not
        // kept.
        SpriteDraw d{texture, rect != nullptr, rect ? *rect : RECT{}, position ? *position : D3DXVECTOR3(0, 0, 0),
                     color};
        draws.push_back(d);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE End() override
    {
        if (record)
            log.push_back("End");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnLostDevice() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnResetDevice() override { return S_OK; }

    std::vector<std::string> log;
    std::vector<SpriteDraw> draws;
    DWORD beginFlags = 0;
    // Off: nothing is kept, so drawing allocates nothing.
    bool record = true;
};

}  // namespace gametest
