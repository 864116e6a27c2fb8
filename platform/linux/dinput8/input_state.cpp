#include "dinput8/input_state.h"

#include "dinput8/input_device.h"

#include <algorithm>

namespace platform::dinput8 {

InputState& InputState::Instance()
{
    static InputState state;
    return state;
}

void InputState::KeyChanged(BYTE keyCode, bool down)
{
    if (keyCode != 0)
        keys_[keyCode] = down ? 0x80 : 0x00;
}

void InputState::ButtonChanged(int button, bool down)
{
    if (button >= 0 && button < kButtonCount)
        buttons_[static_cast<size_t>(button)] = down ? 0x80 : 0x00;
}

void InputState::MouseMoved(LONG dx, LONG dy)
{
    for (InputDevice* device : devices_) device->AddMotion(dx, dy, 0);
}

void InputState::WheelMoved(LONG delta)
{
    for (InputDevice* device : devices_) device->AddMotion(0, 0, delta);
}

void InputState::ReleaseAll()
{
    keys_.fill(0);
    buttons_.fill(0);
}

void InputState::AddDevice(InputDevice* device)
{
    devices_.push_back(device);
}

void InputState::RemoveDevice(InputDevice* device)
{
    devices_.erase(std::remove(devices_.begin(), devices_.end(), device), devices_.end());
}

}  // namespace platform::dinput8
