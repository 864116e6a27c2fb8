// The DirectInput 8 object: it creates the system keyboard and mouse devices.
#pragma once

#include <dinput.h>

namespace platform::dinput8 {

class DirectInput final : public IDirectInput8A {
public:
    DirectInput();
    DirectInput(const DirectInput&) = delete;
    DirectInput& operator=(const DirectInput&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICE8A* lplpDirectInputDevice,
                                           LPUNKNOWN pUnkOuter) override;

private:
    ~DirectInput() = default;

    ULONG references_ = 1;
};

}  // namespace platform::dinput8
