#include "extras/present_settings.h"

#include "extras/frame_pacer.h"
#include "settings/setting_values.h"

namespace platform::d3d9 {

using settings::IsUnset;
using settings::ParseSwitch;
using settings::ParseWhole;
using settings::Quoted;

PresentSettings ParsePresentSettings(const std::function<const char*(const char*)>& lookup,
                                     std::vector<std::string>& warnings,
                                     const std::function<std::string(const char*)>& describe)
{
    auto setting = [&describe](const char* name, const char* value) {
        return (describe ? describe(name) : std::string(name)) + "=" + Quoted(value);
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
        default:
            return requested;
    }
}

}  // namespace platform::d3d9
