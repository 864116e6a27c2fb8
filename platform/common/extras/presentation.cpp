#include "extras/presentation.h"

#include "extras/frame_pacer.h"
#include "extras/frame_stats.h"
#include "extras/present_settings.h"
#include "log/log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform::d3d9::presentation {
namespace {

// Static storage of trivially destructible objects, so the exit handler can
// still read the statistics whatever else is destroyed before it.
SteadyPacerClock g_clock;
FramePacer g_pacer{g_clock};
FrameStats g_stats;
PresentSettings g_settings;
bool g_ready = false;
uint64_t g_framesShown = 0;
uint64_t g_shadersBuilt = 0;
uint64_t g_lastShaderFrame = 0;
const char* (*g_lookup)(const char*) = nullptr;
std::string (*g_describe)(const char*) = nullptr;

// Runs at every orderly end of the process: a return from main or exit().
void PrintStats()
{
    char line[224];
    const int length = g_stats.Format(line, sizeof line);
    if (g_shadersBuilt && length > 0 && size_t(length) < sizeof line)
        std::snprintf(line + length, sizeof line - size_t(length), ", shaders built %llu, the last in frame %llu",
                      static_cast<unsigned long long>(g_shadersBuilt),
                      static_cast<unsigned long long>(g_lastShaderFrame));
    LogLine(line);
}

void Prepare()
{
    if (g_ready)
        return;
    g_ready = true;
    std::vector<std::string> warnings;
    g_settings = ParsePresentSettings(g_lookup, warnings, g_describe);
    for (const std::string& warning : warnings) Log("%s", warning.c_str());
    g_pacer.SetLimit(g_settings.maxFps);
    if (g_settings.frameStats && std::atexit(PrintStats) != 0)
        Log("no frame statistics: the exit handler could not be registered");
}

}  // namespace

void SetSettingsSource(const char* (*lookup)(const char* name), std::string (*describe)(const char* name))
{
    g_lookup = lookup;
    g_describe = describe;
}

UINT IntervalFor(UINT requested)
{
    Prepare();
    return PresentationIntervalFor(g_settings.vsync, requested);
}

void HoldFrame()
{
    Prepare();
    g_pacer.Wait();
}

void FrameShown()
{
    ++g_framesShown;
    if (g_settings.frameStats)
        g_stats.Record(g_clock.Now());
}

// Frames are counted from 1, the first one drawn.
void NoteShaderBuilt()
{
    ++g_shadersBuilt;
    g_lastShaderFrame = g_framesShown + 1;
}

bool FrameStatsOn()
{
    Prepare();
    return g_settings.frameStats;
}

}  // namespace platform::d3d9::presentation
