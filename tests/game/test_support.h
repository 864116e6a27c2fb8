// Helpers shared by the game tests.
#pragma once

#include <filesystem>
#include <string>

namespace gametest {

// Changes the working directory for the lifetime of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    bool ok() const { return ok_; }

private:
    std::filesystem::path previous_;
    bool ok_ = false;
};

// The fixture folder holding data/ with small meshes and bitmaps.
std::string FixtureDirectory();
// An empty folder of this test run, with no data/ in it.
std::string EmptyDirectory();

}  // namespace gametest
