#include "d3d9/present_settings.h"

#include "d3d9/frame_pacer.h"

namespace platform::d3d9 {
namespace {

bool IsUnset(const char* value)
{
    return !value || !*value;
}

// Digits only, at most `max`; no sign, space or fraction.
bool ParseWhole(const char* text, unsigned max, unsigned& out)
{
    unsigned value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + unsigned(*p - '0');
        if (value > max)
            return false;
    }
    out = value;
    return true;
}

// "0" or "1".
bool ParseSwitch(const char* text, bool& out)
{
    if (text[0] != '\0' && text[1] == '\0' && (text[0] == '0' || text[0] == '1')) {
        out = text[0] == '1';
        return true;
    }
    return false;
}

}  // namespace

std::string QuotedForWarning(std::string_view value)
{
    constexpr size_t kShown = 40;
    std::string quoted = "\"";
    for (size_t i = 0; i < value.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        quoted += c >= 0x20 && c < 0x7f ? char(c) : '?';
    }
    quoted += value.size() > kShown ? "...\"" : "\"";
    return quoted;
}

PresentSettings ParsePresentSettings(const std::function<const char*(const char*)>& lookup,
                                     std::vector<std::string>& warnings,
                                     const std::function<std::string(const char*)>& describe)
{
    auto setting = [&describe](const char* name, const char* value) {
        return (describe ? describe(name) : std::string(name)) + "=" + QuotedForWarning(value);
    };
    PresentSettings settings;
    const char* maxFps = lookup(kMaxFpsVariable);
    if (!IsUnset(maxFps) && !ParseWhole(maxFps, FramePacer::kMaxLimit, settings.maxFps)) {
        warnings.push_back(setting(kMaxFpsVariable, maxFps) + " is not a whole number from 0 to " +
                           std::to_string(FramePacer::kMaxLimit) + "; the frame rate stays unlimited");
    }
    const char* vsync = lookup(kVsyncVariable);
    bool on = false;
    if (!IsUnset(vsync)) {
        if (ParseSwitch(vsync, on))
            settings.vsync = on ? VsyncOverride::kOn : VsyncOverride::kOff;
        else
            warnings.push_back(setting(kVsyncVariable, vsync) +
                               " is neither 0 nor 1; the program's presentation interval stays");
    }
    const char* stats = lookup(kFrameStatsVariable);
    if (!IsUnset(stats) && !ParseSwitch(stats, settings.frameStats)) {
        warnings.push_back(setting(kFrameStatsVariable, stats) +
                           " is neither 0 nor 1; no frame statistics are printed");
    }
    return settings;
}

UINT PresentationIntervalFor(VsyncOverride vsync, UINT requested)
{
    switch (vsync) {
        case VsyncOverride::kOn:
            return D3DPRESENT_INTERVAL_ONE;
        case VsyncOverride::kOff:
            return D3DPRESENT_INTERVAL_IMMEDIATE;
        case VsyncOverride::kAsRequested:
        // Shares the default branch, so a value outside the enum also leaves the requested
        // interval unchanged.
        default:
            return requested;
    }
}

}  // namespace platform::d3d9
