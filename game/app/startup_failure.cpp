#include "app/startup_failure.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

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

const std::string& GetStartupFailure()
{
    return Failure();
}

namespace {

const char* KindOf(std::filesystem::file_type type)
{
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a directory";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::character:
        case std::filesystem::file_type::block:
            return "a device";
        default:
            return "of an unknown kind";
    }
}

}  // namespace

std::string DescribeFileFailure(const char* path, HRESULT result)
{
    std::string description = std::string(path) + ": ";
    // Asking for the status opens nothing, so neither a FIFO nor a device in
    // place of the file can make this wait; symbolic links are followed.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        description += error.message();
        return description;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        description += std::string("not a regular file (") + KindOf(status.type()) + ")";
        return description;
    }
    if (result == HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)) {
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        description +=
            error ? std::string("too large to load") : "too large to load (" + std::to_string(size) + " bytes)";
        return description;
    }
    // A regular file, so opening it does not wait for a writer.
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

std::string DescribeSystemFailure(const char* what, DWORD error)
{
    std::string description = what;
    if (error == 0)
        return description;
    char text[512];
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                        text, sizeof text, nullptr);
    std::string reason(text, length);
    // System messages end with a line break.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
        reason.pop_back();
    if (!reason.empty())
        description += ": " + reason;
    return description;
}
