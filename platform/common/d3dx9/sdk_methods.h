// The methods that the system's interfaces declare beyond the ones our D3DX
// objects implement. The Windows build compiles those objects against the
// system's headers, whose interfaces have them all; the game never calls
// them, and each answers E_NOTIMPL (those that return no HRESULT: 0, or
// nothing). Our own headers declare none of them, so on Linux each list is
// empty.
#pragma once

#ifdef _WIN32

#include <d3dx9.h>

// IDirect3DResource9, for buffers held in system memory.
#define VALDRUNE_SDK_RESOURCE_METHODS                                                     \
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override \
    {                                                                                     \
        return E_NOTIMPL;                                                                 \
    }                                                                                     \
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override             \
    {                                                                                     \
        return E_NOTIMPL;                                                                 \
    }                                                                                     \
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override                           \
    {                                                                                     \
        return E_NOTIMPL;                                                                 \
    }                                                                                     \
    DWORD STDMETHODCALLTYPE SetPriority(DWORD) override                                   \
    {                                                                                     \
        return 0;                                                                         \
    }                                                                                     \
    DWORD STDMETHODCALLTYPE GetPriority() override                                        \
    {                                                                                     \
        return 0;                                                                         \
    }                                                                                     \
    void STDMETHODCALLTYPE PreLoad() override {}

// ID3DXBaseMesh and ID3DXMesh.
#define VALDRUNE_SDK_MESH_METHODS                                                                                 \
    HRESULT STDMETHODCALLTYPE GetDeclaration(D3DVERTEXELEMENT9[MAX_FVF_DECL_SIZE]) override                       \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE CloneMeshFVF(DWORD, DWORD, IDirect3DDevice9*, ID3DXMesh**) override                 \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE CloneMesh(DWORD, const D3DVERTEXELEMENT9*, IDirect3DDevice9*, ID3DXMesh**) override \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE ConvertPointRepsToAdjacency(const DWORD*, DWORD*) override                          \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE ConvertAdjacencyToPointReps(const DWORD*, DWORD*) override                          \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE GenerateAdjacency(FLOAT, DWORD*) override                                           \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE UpdateSemantics(D3DVERTEXELEMENT9[MAX_FVF_DECL_SIZE]) override                      \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE Optimize(DWORD, const DWORD*, DWORD*, DWORD*, ID3DXBuffer**, ID3DXMesh**) override  \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE OptimizeInplace(DWORD, const DWORD*, DWORD*, DWORD*, ID3DXBuffer**) override        \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }                                                                                                             \
    HRESULT STDMETHODCALLTYPE SetAttributeTable(const D3DXATTRIBUTERANGE*, DWORD) override                        \
    {                                                                                                             \
        return E_NOTIMPL;                                                                                         \
    }

// ID3DXSprite.
#define VALDRUNE_SDK_SPRITE_METHODS                                                         \
    HRESULT STDMETHODCALLTYPE GetTransform(D3DXMATRIX*) override                            \
    {                                                                                       \
        return E_NOTIMPL;                                                                   \
    }                                                                                       \
    HRESULT STDMETHODCALLTYPE SetTransform(const D3DXMATRIX*) override                      \
    {                                                                                       \
        return E_NOTIMPL;                                                                   \
    }                                                                                       \
    HRESULT STDMETHODCALLTYPE SetWorldViewRH(const D3DXMATRIX*, const D3DXMATRIX*) override \
    {                                                                                       \
        return E_NOTIMPL;                                                                   \
    }                                                                                       \
    HRESULT STDMETHODCALLTYPE SetWorldViewLH(const D3DXMATRIX*, const D3DXMATRIX*) override \
    {                                                                                       \
        return E_NOTIMPL;                                                                   \
    }

#else

#define VALDRUNE_SDK_RESOURCE_METHODS
#define VALDRUNE_SDK_MESH_METHODS
#define VALDRUNE_SDK_SPRITE_METHODS

#endif
