// The calling thread's last error, as GetLastError reports it, with the
// platform's own explanation for FormatMessageA.
#pragma once

#include <windows.h>

#include <string>

namespace platform::win32 {

// Sets the last error to CODE; FormatMessageA gives TEXT for CODE on this
// thread until another text is recorded for the same code.
void SetLastErrorText(DWORD code, const std::string& text);

}  // namespace platform::win32
