// The process entry of the web build. Before the game's WinMain runs:
//   - the files the game reads are fetched from beside the page into the
//     program's file system: those files.txt lists (the package's data), and
//     the demo the address asks to play, from demos/;
//   - the address's settings ("?max_fps=60&frame_stats=1") are read as the
//     Windows build reads its settings file, and given to the modules as the
//     environment they read; a setting the address leaves out takes the
//     value the packages ship (max_fps=60).
// A recording asked for (demo_record=NAME, or 1 for 3dvaldrune.demo) is
// offered to the player as a download once the game has ended. The page
// (tools/packaging/web/index.html) shows the lines the game prints.
#include <windows.h>

#include "settings/address.h"
#include "settings/registry.h"
#include "settings/settings_file.h"
#include "win32/termination.h"

#include <emscripten.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace settings = platform::settings;

EM_JS(char*, PageQuery, (), {
    const query = typeof location == "object" ? location.search : "";
    const size = lengthBytesUTF8(query) + 1;
    const text = _malloc(size);
    stringToUTF8(query, text, size);
    return text;
});

// The page's hook for a file to offer as a download, if it has one.
EM_JS(void, OfferDownload, (const char* path, const char* name), {
    if (typeof Module.offerDownload == "function")
        Module.offerDownload(UTF8ToString(path), UTF8ToString(name));
});

const char kRecordingName[] = "3dvaldrune.demo";

// Makes the folders of `path` (a relative path) in the program's file system.
void MakeFolders(const std::string& path)
{
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
}

// Fetches `url` (relative to the page) into the file `path`, as it is.
bool Fetch(const std::string& url, const std::string& path)
{
    void* data = nullptr;
    int size = 0;
    int failed = 0;
    emscripten_wget_data(url.c_str(), &data, &size, &failed);
    if (failed)
        return false;
    MakeFolders(path);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool written = file && std::fwrite(data, 1, size_t(size), file) == size_t(size);
    if (file)
        written = std::fclose(file) == 0 && written;
    std::free(data);
    return written;
}

// The files files.txt lists, one relative path a line. A file that cannot be
// fetched is left out: the game names it when it does not find it.
bool FetchDataFiles()
{
    if (!Fetch("files.txt", "files.txt")) {
        std::fprintf(stderr, "3DValdrune: files.txt: cannot be fetched from beside the page\n");
        return false;
    }
    std::ifstream list("files.txt");
    std::string line;
    while (std::getline(list, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Only paths inside the package's own folders.
        if (line.empty() || line[0] == '/' || line.find("..") != std::string::npos)
            continue;
        if (!Fetch(line, line))
            std::fprintf(stderr, "web: %s: cannot be fetched\n", line.c_str());
    }
    return true;
}

// The address's settings, as the environment the modules read.
void ApplyAddressSettings()
{
    std::vector<std::string> warnings;
    char* query = PageQuery();
    const std::string text = settings::AddressAsSettingsText(query, "the address", warnings);
    std::free(query);
    const platform::windows::Settings fromAddress([](const char*) -> const char* { return nullptr; },
                                                  settings::SettingsFileVariables(), "the address", text, warnings);
    for (const std::string& warning : warnings) std::fprintf(stderr, "settings: %s\n", warning.c_str());
    for (const settings::Setting* setting : settings::kAll) {
        if (!setting->inSettingsFile)
            continue;
        const char* value = fromAddress.Lookup(setting->name);
        if (!value && setting->shipped)
            value = setting->shipped;
        if (value)
            setenv(setting->name, value, 1);
    }
    const char* record = settings::ReadFileName(settings::kDemoRecord);
    if (record && std::strcmp(record, "1") == 0)
        setenv(settings::kDemoRecord.name, kRecordingName, 1);
}

// The demo to play, fetched from the package's demos/ under its own name.
void FetchDemo()
{
    const char* demo = settings::ReadFileName(settings::kDemoPlay);
    if (demo && !Fetch(std::string("demos/") + demo, demo))
        std::fprintf(stderr, "web: demos/%s: cannot be fetched\n", demo);
}

// At exit, after the demo session's own handler has written the recording
// (registered before it, so run after it).
void OfferRecording()
{
    const char* record = settings::ReadFileName(settings::kDemoRecord);
    struct stat status {};
    if (record && stat(record, &status) == 0 && S_ISREG(status.st_mode)) {
        const char* slash = std::strrchr(record, '/');
        OfferDownload(record, slash ? slash + 1 : record);
    }
}

}  // namespace

int main()
{
    // The file mask a desktop session gives a program; emscripten's own masks
    // every permission, so that a file made with the user's permissions
    // (a recording) could not be read back.
    umask(022);
    platform::win32::InstallTerminationHandlers();
    std::atexit(OfferRecording);
    ApplyAddressSettings();
    if (!FetchDataFiles())
        return 1;
    FetchDemo();
    char commandLine[] = "";
    const int status = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    // Under asyncify main's own return, after the first sleep, reaches no one:
    // the program ends here, as a return from main does on the desktop.
    emscripten_force_exit(status);
    return status;
}
