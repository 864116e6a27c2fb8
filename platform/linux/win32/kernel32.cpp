// Module handles, the millisecond tick count, Sleep, the root interface
// identifier, and the thread's last error with its message text.
#include <windows.h>

#include "win32/last_error.h"

#include <chrono>
#include <cstring>
#include <map>
#include <string>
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

namespace {

thread_local DWORD lastError = ERROR_SUCCESS;
thread_local std::map<DWORD, std::string> errorTexts;

const char* KnownErrorText(DWORD code)
{
    switch (code) {
        case ERROR_SUCCESS:
            return "The operation completed successfully.";
        case ERROR_GEN_FAILURE:
            return "A device attached to the system is not functioning.";
        case ERROR_FILE_TOO_LARGE:
            return "The file size exceeds the limit allowed.";
        case ERROR_DEVICE_NOT_CONNECTED:
            return "The device is not connected.";
        default:
            return nullptr;
    }
}

}  // namespace

namespace platform::win32 {

void SetLastErrorText(DWORD code, const std::string& text)
{
    lastError = code;
    errorTexts[code] = text;
}

}  // namespace platform::win32

DWORD WINAPI GetLastError()
{
    return lastError;
}

void WINAPI SetLastError(DWORD dwErrCode)
{
    lastError = dwErrCode;
}

DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPSTR lpBuffer, DWORD nSize, va_list*)
{
    // Only system messages into the caller's buffer; the texts have no
    // inserts, so the inserts flag changes nothing.
    if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || !lpBuffer) {
        lastError = ERROR_MR_MID_NOT_FOUND;
        return 0;
    }
    std::string text;
    const auto recorded = errorTexts.find(dwMessageId);
    if (recorded != errorTexts.end()) {
        text = recorded->second;
    } else if (const char* known = KnownErrorText(dwMessageId)) {
        text = known;
    } else {
        lastError = ERROR_MR_MID_NOT_FOUND;
        return 0;
    }
    // System messages end with a line break, as on Windows.
    text += "\r\n";
    if (text.size() + 1 > nSize) {
        lastError = ERROR_INSUFFICIENT_BUFFER;
        return 0;
    }
    std::memcpy(lpBuffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}
