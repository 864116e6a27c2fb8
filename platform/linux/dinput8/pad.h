// A game controller folded into the system keyboard and mouse: the left stick
// holds W, A, S and D, the right stick's x turns as mouse x motion, the right
// trigger or the south button holds Space, Back holds Escape. The devices add
// this to what the keyboard and the mouse report, at each read.
// The settings (settings::kPad, kPadTurn and kPadDeadZone in
// settings/registry.h): whether controllers are used, the mouse x counts per
// read with the right stick at its end, and the percent of a stick's or the
// trigger's travel that counts as rest. An unset or bad value keeps the
// default; a bad one adds one warning naming the variable.
#pragma once

#include "dinput8/input_backend.h"
#include "settings/registry.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace platform::dinput8 {

struct PadSettings {
    static constexpr unsigned kDefaultTurn = settings::kPadTurn.defaultValue;
    static constexpr unsigned kDefaultDeadZone = settings::kPadDeadZone.defaultValue;

    bool enabled = settings::kPad.defaultValue != 0;
    unsigned turn = kDefaultTurn;
    unsigned deadZone = kDefaultDeadZone;
};

// `lookup` gives a variable's value or null, as getenv does; null: the
// environment.
PadSettings ParsePadSettings(const std::function<const char*(const char*)>& lookup, std::vector<std::string>& warnings);
// The process's settings: read from the environment the first time, when
// each warning is printed once.
const PadSettings& CurrentPadSettings();

// Sets in `keys` (DirectInput key codes) the keys the controllers hold;
// never clears one.
void AddPadKeys(const std::vector<PadReading>& pads, const PadSettings& settings, std::array<BYTE, 256>& keys);
// The mouse x motion of one read: the right sticks' deflection beyond the
// dead zone, scaled to at most the turning speed either way.
LONG PadTurn(const std::vector<PadReading>& pads, const PadSettings& settings);

}  // namespace platform::dinput8
