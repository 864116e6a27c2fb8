// SIGTERM and SIGINT for a program run through WinMain. Before its message
// loop first runs (window, device and asset loading), either signal ends the
// process at once with status 1 and a line on standard error, whatever call it
// is waiting in. Once the loop runs, a signal asks every window to close, as a
// close from the window manager does, so the program ends the way it ends
// normally.
#pragma once

namespace platform::win32 {

// Installs the handlers for the whole process; called once before WinMain.
void InstallTerminationHandlers();
// Called by PeekMessageA: from now on a signal closes the windows. Posts the
// close requests for a signal that arrived since the last call.
void DeliverTerminationRequest();

}  // namespace platform::win32
