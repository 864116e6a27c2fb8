/*
 * Switches the process's working directory for a test and puts the old one back, and returns the
 * folder paths fixed at build time.
 */
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace gametest {

WorkingDirectory::WorkingDirectory(const std::string& path)
{
    std::error_code error;
    previous_ = std::filesystem::current_path(error);
    if (error || previous_.empty())
        return;
    std::filesystem::current_path(path, error);
    ok_ = !error;
}

WorkingDirectory::~WorkingDirectory()
{
    if (!ok_)
        return;
    std::error_code error;
    std::filesystem::current_path(previous_, error);
    // Ends the run, as later tests would otherwise look for their files in the wrong folder.
    if (error)
        std::abort();
}

std::string FixtureDirectory()
{
    return VALDRUNE_GAME_FIXTURES;
}

std::string EmptyDirectory()
{
    return VALDRUNE_GAME_EMPTY_DIR;
}

}  // namespace gametest
