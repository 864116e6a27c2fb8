#include "file_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace platform::d3dx9 {
namespace {

bool Exists(const std::string& path)
{
    struct stat info;
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The entry of folder whose name equals component up to letter case; empty
// when there is none.
std::string FindNoCase(const std::string& folder, const std::string& component)
{
    std::unique_ptr<DIR, DirCloser> dir(opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir)
        return std::string();
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string entryName = entry->d_name;
        if (entryName != "." && entryName != ".." && EqualsNoCase(entryName, component))
            matches.push_back(entryName);
    }
    if (matches.empty())
        return std::string();
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

std::string ResolveFileName(const std::string& name)
{
    if (name.empty() || Exists(name))
        return name;
    // Rooted at a drive or a server on Windows: no meaning here beyond the
    // name itself.
    const bool drive = name.size() >= 2 && name[1] == ':';
    if (name[0] == '\\' || drive)
        return name;

    const bool absolute = name[0] == '/';
    // A name ending in a separator names a folder, so Windows opens no file
    // under it; the separator is kept, so that opening a file fails here too.
    const std::string trailing = name.back() == '/' || name.back() == '\\' ? "/" : "";
    std::vector<std::string> components;
    std::string current;
    for (char c : name) {
        if (c == '/' || c == '\\') {
            if (!current.empty())
                components.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        components.push_back(current);

    std::string mapped = absolute ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i) mapped += (i ? "/" : "") + components[i];
    if (!components.empty())
        mapped += trailing;
    if (components.empty() || Exists(mapped))
        return mapped;

    std::string path = absolute ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        std::string next = path + component;
        if (component != "." && component != ".." && !Exists(next)) {
            const std::string found = FindNoCase(path, component);
            if (found.empty())
                return mapped;
            next = path + found;
        }
        path = i + 1 < components.size() ? next + "/" : next;
    }
    return path + trailing;
}

}  // namespace platform::d3dx9
