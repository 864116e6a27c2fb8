// The presentation settings the environment may give, outside the Direct3D
// interface: a frame-rate limit, a vertical-sync override and frame
// statistics at exit.
//   VALDRUNE_MAX_FPS     whole number 0..1000; frames per second at most,
//                        0 or unset: no limit
//   VALDRUNE_VSYNC       1: wait for the vertical retrace, 0: never wait,
//                        unset: what the program asked for
//   VALDRUNE_FRAME_STATS 1: one statistics line on stderr at exit; 0 or unset: none
// An empty value counts as unset. Any other value keeps the default and adds
// one warning naming the variable. The values may also come from elsewhere
// than the environment (the lookup function): on Windows from a settings file.
#pragma once

#include <d3d9.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::d3d9 {

enum class VsyncOverride { kAsRequested, kOn, kOff };

inline constexpr char kMaxFpsVariable[] = "VALDRUNE_MAX_FPS";
inline constexpr char kVsyncVariable[] = "VALDRUNE_VSYNC";
inline constexpr char kFrameStatsVariable[] = "VALDRUNE_FRAME_STATS";
// Every variable ParsePresentSettings reads.
inline constexpr const char* kPresentVariables[] = {kMaxFpsVariable, kVsyncVariable, kFrameStatsVariable};

struct PresentSettings {
    unsigned maxFps = 0;
    VsyncOverride vsync = VsyncOverride::kAsRequested;
    bool frameStats = false;
};

// `lookup` gives a variable's value or null, as getenv does. `describe`, when
// given, says what a warning calls the variable (where its value came from);
// otherwise a warning calls it by its name.
PresentSettings ParsePresentSettings(const std::function<const char*(const char*)>& lookup,
                                     std::vector<std::string>& warnings,
                                     const std::function<std::string(const char*)>& describe = nullptr);

// The presentation interval to use for the one a program asked for.
UINT PresentationIntervalFor(VsyncOverride vsync, UINT requested);

}  // namespace platform::d3d9
