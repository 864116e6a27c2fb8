#include "windows/start.h"

#include "demo/demo_session.h"
#include "extras/presentation.h"
#include "log/log.h"
#include "settings/registry.h"
#include "settings/settings_file.h"

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace platform::windows {
namespace {

constexpr char kSettingsName[] = "3DValdrune.ini";
constexpr wchar_t kSettingsFile[] = L"\\3DValdrune.ini";
constexpr DWORD kSettingsLimit = 64 * 1024;

HANDLE g_log = INVALID_HANDLE_VALUE;
const Settings* g_settings = nullptr;  // lives as long as the process

std::string Narrow(const std::wstring& wide)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return {};
    std::string narrow(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, narrow.data(), size, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
}

// The folder of the executable, without a final separator.
std::wstring ExecutableFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return L".";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

HANDLE CreateLog(const std::wstring& folder)
{
    return CreateFileW((folder + L"\\3DValdrune.log").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

HANDLE CreateLogInLocalAppData()
{
    PWSTR local = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local))) {
        CoTaskMemFree(local);
        return INVALID_HANDLE_VALUE;
    }
    const std::wstring folder = std::wstring(local) + L"\\3DValdrune";
    CoTaskMemFree(local);
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        return INVALID_HANDLE_VALUE;
    return CreateLog(folder);
}

void WriteLogLine(const char* line)
{
    DWORD written = 0;
    WriteFile(g_log, line, DWORD(std::strlen(line)), &written, nullptr);
    WriteFile(g_log, "\r\n", 2, &written, nullptr);
}

void OpenLog(const std::wstring& folder)
{
    g_log = CreateLog(folder);
    if (g_log == INVALID_HANDLE_VALUE)
        g_log = CreateLogInLocalAppData();
    if (g_log != INVALID_HANDLE_VALUE)
        d3d9::SetLogCopy(WriteLogLine);
}

// The settings file's text; empty when there is none, with a line in the log
// when there is one that cannot be read.
std::string ReadSettingsText(const std::wstring& path)
{
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            d3d9::Log("%s could not be opened (error %lu); no settings are read from it", kSettingsName, error);
        return {};
    }
    std::string text;
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        d3d9::Log("%s is not a file; no settings are read from it", kSettingsName);
    } else if (size.QuadPart > kSettingsLimit) {
        d3d9::Log("%s is larger than %lu bytes; no settings are read from it", kSettingsName, kSettingsLimit);
    } else {
        text.resize(size_t(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, text.data(), DWORD(text.size()), &read, nullptr)) {
            d3d9::Log("%s could not be read (error %lu); no settings are read from it", kSettingsName, GetLastError());
            read = 0;
        }
        text.resize(read);
    }
    CloseHandle(file);
    return text;
}

const char* LookUp(const char* variable)
{
    return g_settings->Lookup(variable);
}

std::string Describe(const char* variable)
{
    return g_settings->Describe(variable);
}

}  // namespace

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    const std::wstring folder = ExecutableFolder();
    OpenLog(folder);
    const std::string text = ReadSettingsText(folder + kSettingsFile);
    std::vector<std::string> warnings;
    g_settings = new Settings([](const char* name) { return std::getenv(name); }, settings::SettingsFileVariables(),
                              kSettingsName, text, warnings);
    for (const std::string& warning : warnings) d3d9::Log("%s", warning.c_str());
    d3d9::presentation::SetSettingsSource(LookUp, Describe);
    // The demo's lines go to the log as well.
    demo::SetHost(LookUp, d3d9::LogLine);
}

FARPROC SystemFunction(const wchar_t* library, const char* function)
{
    std::wstring path(MAX_PATH, L'\0');
    const UINT length = GetSystemDirectoryW(path.data(), UINT(path.size()));
    if (length == 0 || length >= path.size()) {
        d3d9::Log("the system folder is unknown (error %lu)", GetLastError());
        return nullptr;
    }
    path.resize(length);
    path += L"\\";
    path += library;
    const HMODULE module = LoadLibraryW(path.c_str());
    if (!module) {
        d3d9::Log("%s could not be loaded (error %lu)", Narrow(path).c_str(), GetLastError());
        return nullptr;
    }
    const FARPROC address = GetProcAddress(module, function);
    if (!address)
        d3d9::Log("%s has no %s (error %lu)", Narrow(path).c_str(), function, GetLastError());
    return address;
}

}  // namespace platform::windows
