// Counts the frames a program presents, from outside it: loaded with
// LD_PRELOAD, it wraps SDL_GL_SwapWindow and, when VALDRUNE_FRAME_COUNTER_FILE names
// a file, rewrites that file with
//     frames N
//     first_present_ns T    (CLOCK_REALTIME of the first swap, 0 before it)
//     last_present_ns T     (CLOCK_REALTIME of the latest swap)
// at most every 100 ms while frames come, and once more at exit. The file is
// written to a temporary name and renamed, so a reader never sees half of it.
//
// With VALDRUNE_FRAME_COUNTER_TRIM=1 it also asks the C library, at most once a
// second between two frames, to hand its free heap pages back to the system.
// Resident memory then follows the memory in use: a one-off burst of short-lived
// allocations (the GL driver compiling a shader the first time a new kind of
// object is drawn) otherwise leaves freed pages resident that no later frame
// needs, and those look like growth to anyone watching for leaks.
#include <dlfcn.h>
#include <malloc.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

struct SDL_Window;

namespace {

using SwapFunction = void (*)(SDL_Window*);

const char* g_path = nullptr;
std::uint64_t g_frames = 0;
std::int64_t g_first = 0;
std::int64_t g_last = 0;
std::int64_t g_written = 0;
bool g_trim = false;
std::int64_t g_trimmed = 0;

std::int64_t NowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void WriteStats()
{
    if (!g_path)
        return;
    const std::string temporary = std::string(g_path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return;
    std::fprintf(file, "frames %llu\nfirst_present_ns %lld\nlast_present_ns %lld\n",
                 static_cast<unsigned long long>(g_frames), static_cast<long long>(g_first),
                 static_cast<long long>(g_last));
    if (std::fclose(file) == 0)
        std::rename(temporary.c_str(), g_path);
}

__attribute__((constructor)) void Start()
{
    const char* path = std::getenv("VALDRUNE_FRAME_COUNTER_FILE");
    g_path = path && *path ? path : nullptr;
    const char* trim = std::getenv("VALDRUNE_FRAME_COUNTER_TRIM");
    g_trim = trim && std::string(trim) == "1";
    WriteStats();
}

__attribute__((destructor)) void Finish()
{
    WriteStats();
}

}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window)
{
    static SwapFunction next = reinterpret_cast<SwapFunction>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (next)
        next(window);
    const std::int64_t now = NowNs();
    if (g_frames++ == 0)
        g_first = now;
    g_last = now;
    if (now - g_written >= 100000000) {
        g_written = now;
        WriteStats();
    }
    if (g_trim && now - g_trimmed >= 1000000000) {
        g_trimmed = now;
        malloc_trim(0);
    }
}
