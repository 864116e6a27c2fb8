#include "app/app.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand)
{
    App app;
    const int exitCode = app.Run(instance, previousInstance, commandLine, showCommand);
    return exitCode;
}
