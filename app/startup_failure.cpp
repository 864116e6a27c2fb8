#include "app/startup_failure.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
std::string& Failure()
{
    static std::string failure;
    return failure;
}
}  // namespace

void SetStartupFailure(const std::string& what)
{
    // The first failure is the cause; anything after it is a consequence.
    if (Failure().empty())
        Failure() = what;
}

const std::string& GetStartupFailure() { return Failure(); }

std::string DescribeFileFailure(const char* path, HRESULT result)
{
    std::string description = std::string(path) + ": ";
    errno = 0;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        description += errno ? std::strerror(errno) : "cannot be opened";
        return description;
    }
    std::fclose(file);
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(static_cast<DWORD>(result)));
    description += std::string("unreadable or invalid contents (error ") + code + ")";
    return description;
}
