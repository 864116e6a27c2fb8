// The presentation settings, outside the Direct3D interface: a frame-rate
// limit, a vertical-sync override and frame statistics at exit
// (settings::kMaxFps, kVsync and kFrameStats in settings/registry.h). An
// unset or bad value keeps the default; a bad one adds one warning naming the
// variable. The values may also come from elsewhere than the environment
// (the lookup function): on Windows from a settings file.
#pragma once

#include "settings/registry.h"

#include <d3d9.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::d3d9 {

enum class VsyncOverride { kAsRequested, kOn, kOff };

struct PresentSettings {
    unsigned maxFps = settings::kMaxFps.defaultValue;  // 0: no limit
    VsyncOverride vsync = VsyncOverride::kAsRequested;
    bool frameStats = settings::kFrameStats.defaultValue != 0;
};

// `lookup` gives a variable's value or null, as getenv does (null: the
// environment). `describe`, when
// given, says what a warning calls the variable (where its value came from);
// otherwise a warning calls it by its name.
PresentSettings ParsePresentSettings(const std::function<const char*(const char*)>& lookup,
                                     std::vector<std::string>& warnings,
                                     const std::function<std::string(const char*)>& describe = nullptr);

// The presentation interval to use for the one a program asked for.
UINT PresentationIntervalFor(VsyncOverride vsync, UINT requested);

}  // namespace platform::d3d9
