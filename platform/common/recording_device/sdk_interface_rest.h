// The Windows SDK declares every method of the Direct3D 9 interfaces; the
// game uses a subset, and that subset is all the recording device and its
// memory resources implement. Built against the SDK, these bases supply the
// remaining methods so the test doubles can be instantiated there too. Each
// of them reports D3DERR_INVALIDCALL (or does nothing when it returns no
// result): the game never calls them, and a test that reaches one through a
// helper sees a failure instead of a silent success.
#pragma once

#include "interfaces/direct3d9_methods.h"
#include "interfaces/method_table.h"

#include <d3d9.h>

#include <type_traits>

namespace testsupport {

#ifdef _WIN32

// What a method the game never calls answers: D3DERR_INVALIDCALL, or the
// zero of its type, or nothing.
template <class Result>
Result RestAnswer()
{
    if constexpr (std::is_same_v<Result, HRESULT>)
        return D3DERR_INVALIDCALL;
    else if constexpr (!std::is_void_v<Result>)
        return Result{};
}

#define VALDRUNE_REST_METHOD(Return, Name, Parameters, Arguments) \
    Return STDMETHODCALLTYPE Name Parameters override             \
    {                                                             \
        return RestAnswer<Return>();                              \
    }

template <class Interface>
class ResourceRest : public Interface {
public:
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID, const void*, DWORD, DWORD) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID, void*, DWORD*) override { return D3DERR_INVALIDCALL; }
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID) override { return D3DERR_INVALIDCALL; }
    DWORD STDMETHODCALLTYPE SetPriority(DWORD) override { return 0; }
    DWORD STDMETHODCALLTYPE GetPriority() override { return 0; }
    void STDMETHODCALLTYPE PreLoad() override {}
};

class TextureRest : public ResourceRest<IDirect3DTexture9> {
public:
    DWORD STDMETHODCALLTYPE SetLOD(DWORD) override { return 0; }
    DWORD STDMETHODCALLTYPE GetLOD() override { return 0; }
    HRESULT STDMETHODCALLTYPE SetAutoGenFilterType(D3DTEXTUREFILTERTYPE) override { return D3DERR_INVALIDCALL; }
    D3DTEXTUREFILTERTYPE STDMETHODCALLTYPE GetAutoGenFilterType() override { return D3DTEXF_NONE; }
    void STDMETHODCALLTYPE GenerateMipSubLevels() override {}
    HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT, IDirect3DSurface9** surface) override
    {
        if (surface)
            *surface = nullptr;
        return D3DERR_INVALIDCALL;
    }
    HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT*) override { return D3DERR_INVALIDCALL; }
};

// The methods of IDirect3DDevice9 that only the SDK declares.
class DeviceRest : public IDirect3DDevice9 {
public:
    VALDRUNE_IDIRECT3DDEVICE9_METHODS(VALDRUNE_NO_METHOD, VALDRUNE_REST_METHOD)
};

#else

// Our own headers declare only the methods the game uses; nothing is missing.
template <class Interface>
using ResourceRest = Interface;
using TextureRest = IDirect3DTexture9;
using DeviceRest = IDirect3DDevice9;

#endif

}  // namespace testsupport
