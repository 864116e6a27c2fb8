#include "log/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace platform::d3d9 {
namespace {

std::atomic<void (*)(const char*)> g_copy{nullptr};

void Print(const char* format, va_list args)
{
    static constexpr char kPrefix[] = "d3d9: ";
    char line[512];
    std::memcpy(line, kPrefix, sizeof kPrefix);
    std::vsnprintf(line + sizeof kPrefix - 1, sizeof line - (sizeof kPrefix - 1), format, args);
    LogLine(line);
}

}  // namespace

void LogOnce(std::atomic<bool>& once, const char* format, ...)
{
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

void LogLine(const char* line)
{
    std::fprintf(stderr, "%s\n", line);
    std::fflush(stderr);
    if (auto copy = g_copy.load())
        copy(line);
}

void SetLogCopy(void (*copy)(const char* line))
{
    g_copy = copy;
}

}  // namespace platform::d3d9
