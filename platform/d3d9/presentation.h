// The process-wide part of presenting that the environment controls
// (present_settings.h): the frame-rate limit, the vertical-sync override and
// the frame statistics printed at exit. Every device's Present goes through
// it; the settings are read, and any warning printed, at the first call.
#pragma once

#include <d3d9.h>

namespace platform::d3d9::presentation {

// The presentation interval to give the renderer for the one asked for.
UINT IntervalFor(UINT requested);

// Holds the caller until the next frame may be shown.
void HoldFrame();

// Notes that a frame was shown, for the statistics.
void FrameShown();

}  // namespace platform::d3d9::presentation
