// The system keyboard or the system mouse as a DirectInput 8 device:
// immediate state reads only (no buffered data, no events, no effects).
#pragma once

#include "com/com_object.h"
#include "dinput8/data_formats.h"
#include "interfaces/dinput8_methods.h"
#include "interfaces/method_table.h"

#include <dinput.h>

namespace platform::dinput8 {

class InputDevice final : public com::Object<IDirectInputDevice8A> {
public:
    enum class Kind { Keyboard, Mouse };

    explicit InputDevice(Kind kind);
    // IDirectInputDevice8A: the methods of our dinput.h
    // (interfaces/dinput8_methods.h).
    VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS(VALDRUNE_DECLARE_OVERRIDE, VALDRUNE_NO_METHOD)

    // Mouse motion reported by the backend; kept only while acquired.
    void AddMotion(LONG dx, LONG dy, LONG dz);
    // A foreground-level device loses its acquisition when its window is no
    // longer the foreground window; the next read reports the loss.
    void OnForegroundChanged(HWND current);

private:
    ~InputDevice() override;
    bool Implements(REFIID riid) override;
    // The last reference lets go of the mouse before the device goes.
    void LastReleased() override;
    void UpdateCapture();

    Kind kind_;
    DataFormat format_ = DataFormat::None;
    HWND window_ = nullptr;
    DWORD level_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    DWORD axisMode_ = DIPROPAXISMODE_REL;
    bool acquired_ = false;
    bool lost_ = false;
    bool captured_ = false;
    LONG x_ = 0;
    LONG y_ = 0;
    LONG z_ = 0;
};

}  // namespace platform::dinput8
