// A WinMain whose start-up waits in a blocking open: of the FIFO named on the
// command line, which nobody writes. Prints "waiting" first, so that a test
// knows the wait has begun.
#include <windows.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int)
{
    std::puts("waiting");
    std::fflush(stdout);
    std::FILE* file = std::fopen(commandLine, "rb");
    if (file)
        std::fclose(file);
    return 0;
}
