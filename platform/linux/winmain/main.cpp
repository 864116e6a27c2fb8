// The process entry of the Linux build: hands over to the game's WinMain as
// the Windows loader would, with the command line as one string.
#include <windows.h>

#include "win32/termination.h"

#include <string>

int main(int argc, char** argv)
{
    platform::win32::InstallTerminationHandlers();
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
