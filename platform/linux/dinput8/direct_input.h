// The DirectInput 8 object: it creates the system keyboard and mouse devices.
// DirectInput8Create hands it out behind the platform's layer
// (extras/layer.h), which records and plays demos; while a demo answers the
// devices' reads, the window's events are still pumped, so that Escape and
// closing the window work.
#pragma once

#include "com/com_object.h"
#include "interfaces/dinput8_methods.h"
#include "interfaces/method_table.h"

#include <dinput.h>

namespace platform::dinput8 {

class DirectInput final : public com::Object<IDirectInput8A> {
public:
    DirectInput();
    // IDirectInput8A: the methods of our dinput.h (interfaces/dinput8_methods.h).
    VALDRUNE_IDIRECTINPUT8A_METHODS(VALDRUNE_DECLARE_OVERRIDE, VALDRUNE_NO_METHOD)

private:
    ~DirectInput() override = default;
    bool Implements(REFIID riid) override;
};

}  // namespace platform::dinput8
