// The process-wide part of presenting that the environment controls
// (present_settings.h): the frame-rate limit, the vertical-sync override and
// the frame statistics printed at exit. Every device's Present goes through
// it; the settings are read, and any warning printed, at the first call.
#pragma once

#include <d3d9.h>

#include <string>

namespace platform::d3d9::presentation {

// Where the first call reads the settings from: `lookup` gives a variable's
// value or null, `describe` what a warning calls it (null: its name). Without
// this call, or with a null `lookup`, from the environment. To be called
// before the first device.
void SetSettingsSource(const char* (*lookup)(const char* name), std::string (*describe)(const char* name));

// The presentation interval to give the renderer for the one asked for.
UINT IntervalFor(UINT requested);

// Holds the caller until the next frame may be shown.
void HoldFrame();

// Notes that a frame was shown, for the statistics.
void FrameShown();

// Notes that a renderer built a shader program. The statistics line then
// ends with how many were built and in which frame the last one was.
void NoteShaderBuilt();

// Whether the statistics line is printed at exit.
bool FrameStatsOn();

}  // namespace platform::d3d9::presentation
