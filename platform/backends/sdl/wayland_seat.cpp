#include "sdl/wayland_seat.h"

#include <wayland-client.h>

#include <cstdlib>
#include <cstring>

namespace platform::sdl {
namespace {

void OnGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        *static_cast<bool*>(data) = true;
}

void OnGlobalRemoved(void*, wl_registry*, uint32_t) {}

const wl_registry_listener kListener = {OnGlobal, OnGlobalRemoved};

}  // namespace

WaylandSeat ProbeWaylandSeat()
{
    if (std::getenv("WAYLAND_SOCKET"))
        return WaylandSeat::kUnknown;
    // Without either there is no socket to find, and the library would only
    // complain on standard error.
    if (!std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR"))
        return WaylandSeat::kUnknown;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return WaylandSeat::kUnknown;
    bool seat = false;
    WaylandSeat result = WaylandSeat::kUnknown;
    wl_registry* registry = wl_display_get_registry(display);
    if (registry && wl_registry_add_listener(registry, &kListener, &seat) == 0 && wl_display_roundtrip(display) >= 0)
        result = seat ? WaylandSeat::kOffered : WaylandSeat::kNone;
    if (registry)
        wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return result;
}

}  // namespace platform::sdl
