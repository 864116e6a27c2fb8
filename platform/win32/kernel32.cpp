// Module handles, the millisecond tick count, Sleep, and the root interface
// identifier.
#include <windows.h>

#include <chrono>
#include <thread>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {
// Stands for the executable's image; only its identity matters.
char moduleImage;
}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    // Only the executable itself is known by handle.
    if (lpModuleName)
        return nullptr;
    return reinterpret_cast<HMODULE>(&moduleImage);
}

DWORD WINAPI GetTickCount()
{
    // Milliseconds since an arbitrary start, wrapping after about 49.7 days as
    // the 32-bit count does on Windows.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void WINAPI Sleep(DWORD dwMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
