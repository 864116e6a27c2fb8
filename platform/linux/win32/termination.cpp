#include "win32/termination.h"

#include "win32/window_registry.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace platform::win32 {
namespace {

std::atomic<bool> loopRunning{false};
std::atomic<bool> endRequested{false};

void WriteAll(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(STDERR_FILENO, text, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

// Only async-signal-safe calls here.
void OnTerminationSignal(int signal)
{
    if (loopRunning.load()) {
        endRequested.store(true);
        return;
    }
    const int saved = errno;
    WriteAll(program_invocation_short_name);
    WriteAll(signal == SIGINT ? ": interrupted during start-up\n" : ": terminated during start-up\n");
    errno = saved;
    _exit(1);
}

}  // namespace

void InstallTerminationHandlers()
{
    static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs lock-free flags");
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Calls the loop is waiting in resume after the flag is set.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void DeliverTerminationRequest()
{
    loopRunning.store(true);
    if (!endRequested.exchange(false))
        return;
    WindowRegistry& registry = WindowRegistry::Instance();
    if (registry.Handles().empty())
        PostQuitMessage(0);
    else
        registry.OnQuitRequested();
}

}  // namespace platform::win32
