// The program's DirectInput8Create: the system's object, behind the
// platform's layer (extras/layer.h) when the ANSI interface is asked for
// without aggregation; otherwise the system's object itself. The program
// then imports nothing from dinput8.dll; the system's is loaded at the first
// call.
#include "extras/layer.h"
#include "windows/start.h"

HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID riid, LPVOID* out, LPUNKNOWN outer)
{
    platform::windows::Start();
    using Create = HRESULT(WINAPI*)(HINSTANCE, DWORD, REFIID, LPVOID*, LPUNKNOWN);
    const FARPROC address = platform::windows::SystemFunction(L"dinput8.dll", "DirectInput8Create");
    if (!address) {
        if (out)
            *out = nullptr;
        return DIERR_GENERIC;
    }
    const HRESULT hr =
        reinterpret_cast<Create>(reinterpret_cast<void (*)()>(address))(instance, version, riid, out, outer);
    if (FAILED(hr) || !out || !*out || outer || !IsEqualGUID(riid, IID_IDirectInput8A))
        return hr;
    IDirectInput8A* wrapper = platform::extras::WrapDirectInput(static_cast<IDirectInput8A*>(*out));
    *out = wrapper;
    return wrapper ? hr : DIERR_OUTOFMEMORY;
}
