#include "dinput8/pad.h"

#include <dinput.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform::dinput8 {

namespace {

constexpr int kAxisEnd = 32767;

// The stick or trigger value at and below which it is at rest.
int RestLimit(const PadSettings& settings)
{
    return static_cast<int>(kAxisEnd * static_cast<long>(settings.deadZone) / 100);
}

// -1, 0 or 1: which way the axis is pushed beyond the dead zone.
int Direction(int value, int limit)
{
    if (value > limit)
        return 1;
    if (value < -limit)
        return -1;
    return 0;
}

}  // namespace

PadSettings ParsePadSettings(const std::function<const char*(const char*)>& lookup, std::vector<std::string>& warnings)
{
    const settings::Source source{lookup, nullptr};
    PadSettings parsed;
    if (const auto enabled = settings::ReadSwitch(settings::kPad, source, warnings))
        parsed.enabled = *enabled;
    if (const auto turn = settings::ReadWhole(settings::kPadTurn, source, warnings))
        parsed.turn = *turn;
    if (const auto deadZone = settings::ReadWhole(settings::kPadDeadZone, source, warnings))
        parsed.deadZone = *deadZone;
    return parsed;
}

const PadSettings& CurrentPadSettings()
{
    static const PadSettings current = [] {
        std::vector<std::string> warnings;
        const PadSettings parsed = ParsePadSettings(nullptr, warnings);
        for (const std::string& warning : warnings) std::fprintf(stderr, "dinput8: %s\n", warning.c_str());
        return parsed;
    }();
    return current;
}

void AddPadKeys(const std::vector<PadReading>& pads, const PadSettings& settings, std::array<BYTE, 256>& keys)
{
    const int limit = RestLimit(settings);
    for (const PadReading& pad : pads) {
        // Stick y grows towards the player: up is forward.
        const int forward = -Direction(pad.leftY, limit);
        const int side = Direction(pad.leftX, limit);
        if (forward > 0)
            keys[DIK_W] = 0x80;
        if (forward < 0)
            keys[DIK_S] = 0x80;
        if (side < 0)
            keys[DIK_A] = 0x80;
        if (side > 0)
            keys[DIK_D] = 0x80;
        if (pad.south || pad.rightTrigger > limit)
            keys[DIK_SPACE] = 0x80;
        if (pad.back)
            keys[DIK_ESCAPE] = 0x80;
    }
}

LONG PadTurn(const std::vector<PadReading>& pads, const PadSettings& settings)
{
    const int limit = RestLimit(settings);
    double total = 0.0;
    for (const PadReading& pad : pads) {
        const int beyond = std::abs(pad.rightX) - limit;
        if (beyond <= 0)
            continue;
        // -32768 goes as far as 32767.
        const double deflection = std::min(1.0, static_cast<double>(beyond) / (kAxisEnd - limit));
        total += pad.rightX < 0 ? -deflection : deflection;
    }
    total = std::clamp(total, -1.0, 1.0);
    return static_cast<LONG>(std::lround(total * settings.turn));
}

}  // namespace platform::dinput8
