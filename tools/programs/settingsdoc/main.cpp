// settingsdoc readme|help|manual|ini: prints that document's part about the
// settings, as settings_docs.h makes it (to paste into README.md or
// tools/packaging/windows/3DValdrune.ini after a change to the registry).
// settingsdoc fill TEMPLATE OUTPUT: writes TEMPLATE to OUTPUT with its
// placeholder lines filled in; the build makes the launcher and the manual
// page so.
#include "settings_docs.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: settingsdoc readme|help|manual|ini\n       settingsdoc fill TEMPLATE OUTPUT\n");
    return 2;
}

int FillFile(const char* input, const char* output)
{
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "settingsdoc: %s cannot be read\n", input);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string filled;
    std::string error;
    if (!settingsdoc::Fill(text, filled, error)) {
        std::fprintf(stderr, "settingsdoc: %s: %s\n", input, error.c_str());
        return 1;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << filled;
    out.close();
    if (!out) {
        std::fprintf(stderr, "settingsdoc: %s cannot be written\n", output);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "fill") == 0)
        return FillFile(argv[2], argv[3]);
    if (argc != 2)
        return Usage();
    const struct {
        const char* name;
        std::string (*make)();
    } documents[] = {
        {"readme", settingsdoc::ReadmeTable},
        {"help", settingsdoc::LauncherHelp},
        {"manual", settingsdoc::ManualEnvironment},
        {"ini", settingsdoc::SettingsFileLines},
    };
    for (const auto& document : documents) {
        if (std::strcmp(argv[1], document.name) == 0) {
            std::fputs(document.make().c_str(), stdout);
            return 0;
        }
    }
    return Usage();
}
