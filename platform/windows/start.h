// The start of the Windows build's platform, once per process, at the first
// call that reaches it (Direct3DCreate9 or DirectInput8Create): the log file
// beside the executable opens, and the settings file beside it is read to
// back the environment.
//   3DValdrune.log  every line the platform prints, as on stderr, with CR LF;
//                   made anew at each start. When the executable's folder
//                   cannot be written, in the user's local application-data
//                   folder, under 3DValdrune\.
//   3DValdrune.ini  the settings (settings/settings_file.h); read at most
//                   64 KiB of it. A missing file is no settings.
#pragma once

#include <windows.h>

namespace platform::windows {

void Start();

// The address of `function` in the system's own `library`, loaded from the
// system folder (never the program's folder or the search path); null, with
// a line in the log, when either cannot be found.
FARPROC SystemFunction(const wchar_t* library, const char* function);

}  // namespace platform::windows
