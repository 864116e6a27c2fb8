#include "test_support.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace gametest {

WorkingDirectory::WorkingDirectory(const std::string& path)
{
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer))
        previous_ = buffer;
    ok_ = !previous_.empty() && chdir(path.c_str()) == 0;
}

WorkingDirectory::~WorkingDirectory()
{
    if (ok_ && chdir(previous_.c_str()) != 0)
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
