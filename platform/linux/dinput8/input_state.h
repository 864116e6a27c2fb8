// The state of the system keyboard and mouse as the backend reports it, shared
// by every DirectInput device: which keys and buttons are down now, and the
// mouse motion handed to each acquired mouse device.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

namespace platform::dinput8 {

class InputDevice;

class InputState {
public:
    static constexpr int kButtonCount = 8;

    static InputState& Instance();

    // Reports from the backend. Keys are DirectInput key codes; buttons are
    // 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    void KeyChanged(BYTE keyCode, bool down);
    void ButtonChanged(int button, bool down);
    void MouseMoved(LONG dx, LONG dy);
    void WheelMoved(LONG delta);
    // Input stops reaching us (focus lost): nothing counts as held any more.
    void ReleaseAll();

    const std::array<BYTE, 256>& Keys() const { return keys_; }
    const std::array<BYTE, kButtonCount>& Buttons() const { return buttons_; }

    void AddDevice(InputDevice* device);
    void RemoveDevice(InputDevice* device);
    const std::vector<InputDevice*>& Devices() const { return devices_; }

private:
    std::array<BYTE, 256> keys_{};
    std::array<BYTE, kButtonCount> buttons_{};
    std::vector<InputDevice*> devices_;
};

}  // namespace platform::dinput8
