// The D3DX counterpart of sdk_interface_rest.h: built against the Windows
// SDK, these bases supply the ID3DXMesh and ID3DXSprite methods the game never
// calls, each reporting D3DERR_INVALIDCALL, so fakes that implement only the
// game's subset can be instantiated there too. Against our own headers they
// are the interfaces themselves.
#pragma once

#include <d3dx9.h>

namespace testsupport {

#ifdef _WIN32

class MeshRest : public ID3DXMesh {
public:
    HRESULT STDMETHODCALLTYPE GetDeclaration(D3DVERTEXELEMENT9[MAX_FVF_DECL_SIZE]) override
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CloneMeshFVF(DWORD, DWORD, IDirect3DDevice9*, ID3DXMesh** clone) override
    {
        if (clone)
            *clone = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE CloneMesh(DWORD, const D3DVERTEXELEMENT9*, IDirect3DDevice9*, ID3DXMesh** clone) override
    {
        if (clone)
            *clone = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE ConvertPointRepsToAdjacency(const DWORD*, DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE ConvertAdjacencyToPointReps(const DWORD*, DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GenerateAdjacency(FLOAT, DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE UpdateSemantics(D3DVERTEXELEMENT9[MAX_FVF_DECL_SIZE]) override
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE Optimize(DWORD, const DWORD*, DWORD*, DWORD*, ID3DXBuffer**,
                                       ID3DXMesh** optimised) override
    {
        if (optimised)
            *optimised = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE OptimizeInplace(DWORD, const DWORD*, DWORD*, DWORD*, ID3DXBuffer**) override
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetAttributeTable(const D3DXATTRIBUTERANGE*, DWORD) override
    {
        return D3DERR_INVALIDCALL;
    }
};

class SpriteRest : public ID3DXSprite {
public:
    HRESULT STDMETHODCALLTYPE GetTransform(D3DXMATRIX*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetTransform(const D3DXMATRIX*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE SetWorldViewRH(const D3DXMATRIX*, const D3DXMATRIX*) override
    {
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE SetWorldViewLH(const D3DXMATRIX*, const D3DXMATRIX*) override
    {
        return D3DERR_INVALIDCALL;
    }
};

#else

using MeshRest = ID3DXMesh;
using SpriteRest = ID3DXSprite;

#endif

}  // namespace testsupport
