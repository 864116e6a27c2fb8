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

// The value as the warning shows it: on one line, and short.
std::string Quoted(const char* value)
{
    constexpr size_t kShown = 40;
    std::string quoted = "\"";
    size_t i = 0;
    for (; value[i] && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        quoted += c >= 0x20 && c < 0x7f ? char(c) : '?';
    }
    quoted += value[i] ? "...\"" : "\"";
    return quoted;
}

}  // namespace

PresentSettings ParsePresentSettings(const std::function<const char*(const char*)>& lookup,
                                     std::vector<std::string>& warnings)
{
    PresentSettings settings;
    const char* maxFps = lookup("VALDRUNE_MAX_FPS");
    if (!IsUnset(maxFps) && !ParseWhole(maxFps, FramePacer::kMaxLimit, settings.maxFps)) {
        warnings.push_back("VALDRUNE_MAX_FPS=" + Quoted(maxFps) + " is not a whole number from 0 to " +
                           std::to_string(FramePacer::kMaxLimit) + "; the frame rate stays unlimited");
    }
    const char* vsync = lookup("VALDRUNE_VSYNC");
    bool on = false;
    if (!IsUnset(vsync)) {
        if (ParseSwitch(vsync, on))
            settings.vsync = on ? VsyncOverride::kOn : VsyncOverride::kOff;
        else
            warnings.push_back("VALDRUNE_VSYNC=" + Quoted(vsync) +
                               " is neither 0 nor 1; the program's presentation interval stays");
    }
    const char* stats = lookup("VALDRUNE_FRAME_STATS");
    if (!IsUnset(stats) && !ParseSwitch(stats, settings.frameStats)) {
        warnings.push_back("VALDRUNE_FRAME_STATS=" + Quoted(stats) +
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
