#include "dinput8/input_device.h"

#include "dinput8/input_backend.h"
#include "dinput8/input_state.h"
#include "dinput8/pad.h"

#include <cstring>

namespace platform::dinput8 {

namespace {

// The number of a predefined property, or -1 for any other GUID.
long PredefinedProperty(REFGUID property)
{
    const GUID* first = &DirectInputPredefinedProperties[0];
    const GUID* end = first + DIPROP_PREDEFINED_COUNT;
    // Compared as addresses: the reference may point into the table or anywhere.
    const uintptr_t address = reinterpret_cast<uintptr_t>(&property);
    if (address < reinterpret_cast<uintptr_t>(first) || address >= reinterpret_cast<uintptr_t>(end))
        return -1;
    return static_cast<long>((address - reinterpret_cast<uintptr_t>(first)) / sizeof(GUID));
}

// Motion adds up with wrap-around rather than overflow, as a 32-bit counter.
LONG Add(LONG a, LONG b)
{
    return static_cast<LONG>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

InputDevice::InputDevice(Kind kind) : kind_(kind)
{
    InputState::Instance().AddDevice(this);
}

InputDevice::~InputDevice()
{
    InputState::Instance().RemoveDevice(this);
}

bool InputDevice::Implements(REFIID riid)
{
    return com::IsUnknown(riid) || riid == IID_IDirectInputDevice8A;
}

void InputDevice::LastReleased()
{
    acquired_ = false;
    UpdateCapture();
    delete this;
}

HRESULT InputDevice::SetProperty(REFGUID rguidProp, LPCDIPROPHEADER pdiph)
{
    if (!pdiph)
        return DIERR_INVALIDPARAM;
    if (PredefinedProperty(rguidProp) != PredefinedProperty(DIPROP_AXISMODE))
        return DIERR_UNSUPPORTED;
    if (pdiph->dwHeaderSize != sizeof(DIPROPHEADER) || pdiph->dwSize != sizeof(DIPROPDWORD))
        return DIERR_INVALIDPARAM;
    // The axis mode belongs to the whole device.
    if (pdiph->dwHow != DIPH_DEVICE || pdiph->dwObj != 0)
        return DIERR_INVALIDPARAM;
    DWORD mode = 0;
    std::memcpy(&mode, reinterpret_cast<const BYTE*>(pdiph) + sizeof(DIPROPHEADER), sizeof mode);
    if (mode != DIPROPAXISMODE_ABS && mode != DIPROPAXISMODE_REL)
        return DIERR_INVALIDPARAM;
    if (acquired_)
        return DIERR_ACQUIRED;
    if (kind_ == Kind::Keyboard)
        return DI_PROPNOEFFECT;
    axisMode_ = mode;
    return DI_OK;
}

HRESULT InputDevice::Acquire()
{
    if (format_ == DataFormat::None)
        return DIERR_INVALIDPARAM;
    // Pending focus changes count before deciding.
    PumpInputEvents();
    if (acquired_)
        return S_FALSE;
    if ((level_ & DISCL_FOREGROUND) && GetForegroundWindow() != window_)
        return DIERR_OTHERAPPHASPRIO;
    acquired_ = true;
    lost_ = false;
    x_ = y_ = z_ = 0;
    UpdateCapture();
    return DI_OK;
}

HRESULT InputDevice::Unacquire()
{
    lost_ = false;
    if (!acquired_)
        return DI_NOEFFECT;
    acquired_ = false;
    UpdateCapture();
    return DI_OK;
}

HRESULT InputDevice::GetDeviceState(DWORD cbData, LPVOID lpvData)
{
    if (!lpvData)
        return DIERR_INVALIDPARAM;
    if (format_ != DataFormat::None && cbData != DataFormatSize(format_))
        return DIERR_INVALIDPARAM;
    PumpInputEvents();
    if (!acquired_) {
        if (lost_) {
            lost_ = false;
            return DIERR_INPUTLOST;
        }
        return DIERR_NOTACQUIRED;
    }

    // The controllers count while the device's window is in front (any window
    // of ours, for a device without one), as the foreground level counts the
    // keyboard and mouse. What they hold is added to the keyboard's and the
    // mouse's own state for this read only, so letting go on either side is
    // seen at once.
    const HWND foreground = GetForegroundWindow();
    const bool padInFront = foreground && (!window_ || window_ == foreground);
    const std::vector<PadReading> pads = padInFront ? ReadPads() : std::vector<PadReading>();
    const PadSettings& padSettings = CurrentPadSettings();

    const InputState& state = InputState::Instance();
    if (format_ == DataFormat::Keyboard) {
        std::array<BYTE, 256> keys = state.Keys();
        AddPadKeys(pads, padSettings, keys);
        std::memcpy(lpvData, keys.data(), keys.size());
        return DI_OK;
    }
    x_ = Add(x_, PadTurn(pads, padSettings));
    DIMOUSESTATE2 mouse{};
    mouse.lX = x_;
    mouse.lY = y_;
    mouse.lZ = z_;
    std::memcpy(mouse.rgbButtons, state.Buttons().data(), sizeof mouse.rgbButtons);
    std::memcpy(lpvData, &mouse, cbData);
    // Relative axes report the motion since the previous read.
    if (axisMode_ == DIPROPAXISMODE_REL)
        x_ = y_ = z_ = 0;
    return DI_OK;
}

HRESULT InputDevice::SetDataFormat(LPCDIDATAFORMAT lpdf)
{
    if (!lpdf)
        return DIERR_INVALIDPARAM;
    if (acquired_)
        return DIERR_ACQUIRED;
    const DataFormat format = RecogniseDataFormat(lpdf);
    if (format == DataFormat::None)
        return DIERR_UNSUPPORTED;
    if ((kind_ == Kind::Keyboard) != (format == DataFormat::Keyboard))
        return DIERR_INVALIDPARAM;
    format_ = format;
    return DI_OK;
}

HRESULT InputDevice::SetCooperativeLevel(HWND hwnd, DWORD dwFlags)
{
    const DWORD known = DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY;
    const bool exclusive = (dwFlags & DISCL_EXCLUSIVE) != 0;
    const bool foreground = (dwFlags & DISCL_FOREGROUND) != 0;
    if ((dwFlags & ~known) != 0 || exclusive == ((dwFlags & DISCL_NONEXCLUSIVE) != 0) ||
        foreground == ((dwFlags & DISCL_BACKGROUND) != 0))
        return DIERR_INVALIDPARAM;
    // The system keyboard and mouse cannot be held exclusively from the
    // background.
    if (exclusive && !foreground)
        return DIERR_UNSUPPORTED;
    if ((exclusive || foreground || hwnd) && !IsWindow(hwnd))
        return E_HANDLE;
    if (acquired_)
        return DIERR_ACQUIRED;
    window_ = hwnd;
    level_ = dwFlags;
    return DI_OK;
}

void InputDevice::AddMotion(LONG dx, LONG dy, LONG dz)
{
    if (kind_ != Kind::Mouse || !acquired_)
        return;
    x_ = Add(x_, dx);
    y_ = Add(y_, dy);
    z_ = Add(z_, dz);
}

void InputDevice::OnForegroundChanged(HWND current)
{
    if (!acquired_ || !(level_ & DISCL_FOREGROUND) || current == window_)
        return;
    acquired_ = false;
    lost_ = true;
    UpdateCapture();
}

void InputDevice::UpdateCapture()
{
    const bool capture = acquired_ && kind_ == Kind::Mouse && (level_ & DISCL_EXCLUSIVE);
    if (capture == captured_)
        return;
    captured_ = capture;
    SetMouseCaptured(window_, capture);
}

}  // namespace platform::dinput8
