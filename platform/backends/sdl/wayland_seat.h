// Whether the Wayland compositor SDL would connect to offers a seat (input
// devices): SDL 2.26's Wayland driver dereferences the input record it makes
// only for a seat while it starts, and so crashes on a compositor without one
// (a headless one, say).
#pragma once

namespace platform::sdl {

enum class WaylandSeat {
    kUnknown,  // no compositor could be reached, or it was not asked
    kOffered,
    kNone,
};

// Connects to the compositor SDL would use (WAYLAND_DISPLAY, or SDL's default
// socket under XDG_RUNTIME_DIR) and lists its globals once. A compositor
// handed over as an open socket (WAYLAND_SOCKET) is not asked: the connection
// is SDL's to take.
WaylandSeat ProbeWaylandSeat();

}  // namespace platform::sdl
