// A folder of a test's own under /tmp, removed with what it holds when the
// object goes.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

class TempFolder {
public:
    // `name`: the start of the folder's name, which says whose it is.
    explicit TempFolder(const std::string& name)
    {
        std::string pattern = "/tmp/" + name + ".XXXXXX";
        path_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempFolder()
    {
        if (!path_.empty())
            std::system(("rm -rf '" + path_ + "'").c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
