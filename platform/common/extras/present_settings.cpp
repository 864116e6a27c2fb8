#include "extras/present_settings.h"

#include "extras/frame_pacer.h"
#include "settings/registry.h"

namespace platform::d3d9 {

static_assert(settings::kMaxFps.max == FramePacer::kMaxLimit, "the setting's range is the pacer's");

PresentSettings ParsePresentSettings(const std::function<const char*(const char*)>& lookup,
                                     std::vector<std::string>& warnings,
                                     const std::function<std::string(const char*)>& describe)
{
    const settings::Source source{lookup, describe};
    PresentSettings parsed;
    if (const auto maxFps = settings::ReadWhole(settings::kMaxFps, source, warnings))
        parsed.maxFps = *maxFps;
    if (const auto vsync = settings::ReadSwitch(settings::kVsync, source, warnings))
        parsed.vsync = *vsync ? VsyncOverride::kOn : VsyncOverride::kOff;
    if (const auto stats = settings::ReadSwitch(settings::kFrameStats, source, warnings))
        parsed.frameStats = *stats;
    return parsed;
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
