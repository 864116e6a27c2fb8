#include "d3d9/log.h"

#include <cstdarg>
#include <cstdio>

namespace platform::d3d9 {
namespace {

void Print(const char* format, va_list args)
{
    std::fputs("d3d9: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
}

}  // namespace

void LogOnce(std::atomic<bool>& once, const char* format, ...)
{
    // The atomic exchange lets just one of several racing threads print.
    if (once.exchange(true))
        return;
    va_list args;
    va_start(args, format);
    Print(format, args);
    va_end(args);
}

void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Print(format, args);
    va_end(args);
}

}  // namespace platform::d3d9
