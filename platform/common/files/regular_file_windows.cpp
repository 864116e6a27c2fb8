// The Windows side of the file reads, with the rules and the reasons of the
// POSIX side: only files on a disk, opened without waiting (a pipe or a
// device is refused by its type once open, before anything is read from
// it), a size limit checked on the open handle, the size checked being the
// size read.
#include "files/regular_file.h"

#include <new>

namespace platform::files {
namespace {

ReadResult Refuse(ReadStatus status, std::string reason)
{
    ReadResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// The reason for a failed call, in the words the POSIX side uses for the
// common ones.
std::string Reason(DWORD error)
{
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_BAD_NETPATH:
            return "No such file or directory";
        case ERROR_ACCESS_DENIED:
            return "Permission denied";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return "Device or resource busy";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return "Cannot allocate memory";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "No space left on device";
        default:
            return "system error " + std::to_string(error);
    }
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now; returns whether that worked.
    bool Close()
    {
        const bool ok = !Valid() || CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

// The largest single ReadFile or WriteFile.
constexpr DWORD kChunk = DWORD(1) << 30;

}  // namespace

ReadResult ReadRegularFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Refuse(ReadStatus::kCannotOpen, Reason(GetLastError()));
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refuse(ReadStatus::kNotRegular, "not a regular file (a directory)");

    // Opening never waits: a pipe without a free instance fails at once, and
    // a device opens without being read.
    Handle file(CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid())
        return Refuse(ReadStatus::kCannotOpen, Reason(GetLastError()));
    switch (GetFileType(file.Get())) {
        case FILE_TYPE_DISK:
            break;
        case FILE_TYPE_CHAR:
            return Refuse(ReadStatus::kNotRegular, "not a regular file (a character device)");
        case FILE_TYPE_PIPE:
            return Refuse(ReadStatus::kNotRegular, "not a regular file (a FIFO)");
        default:
            return Refuse(ReadStatus::kNotRegular, "not a regular file (of an unknown kind)");
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.Get(), &info))
        return Refuse(ReadStatus::kCannotOpen, Reason(GetLastError()));
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Refuse(ReadStatus::kNotRegular, "not a regular file (a directory)");
    const uint64_t size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxBytes)
        return Refuse(ReadStatus::kTooLarge, std::to_string(size) + " bytes, more than the " +
                                                 std::to_string(maxBytes) + " bytes a file may have");

    try {
        bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return Refuse(ReadStatus::kOutOfMemory, "out of memory for " + std::to_string(size) + " bytes");
    }
    size_t got = 0;
    while (got < bytes.size()) {
        const size_t left = bytes.size() - got;
        DWORD n = 0;
        if (!ReadFile(file.Get(), bytes.data() + got, left < kChunk ? DWORD(left) : kChunk, &n, nullptr)) {
            const DWORD error = GetLastError();
            bytes.clear();
            return Refuse(ReadStatus::kReadFailed, Reason(error));
        }
        if (n == 0) {
            bytes.clear();
            return Refuse(ReadStatus::kReadFailed, "shorter than its size while being read");
        }
        got += n;
    }
    return ReadResult();
}

namespace {

// Refuses what ReplaceFile must not replace: anything at PATH that is not a
// plain file on a disk (a directory, a link or junction, a device such as
// NUL or CON, a pipe). Empty when PATH is missing or such a file.
std::string CheckTarget(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return "not a regular file (a directory)";
        if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            return "not a regular file (a symbolic link)";
    }
    // Devices and pipes need not show attributes: ask the opened handle.
    // Opening for no access reads and waits for nothing.
    Handle file(CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? std::string()
                                                                              : "cannot be checked: " + Reason(error);
    }
    switch (GetFileType(file.Get())) {
        case FILE_TYPE_DISK:
            return std::string();
        case FILE_TYPE_CHAR:
            return "not a regular file (a character device)";
        case FILE_TYPE_PIPE:
            return "not a regular file (a FIFO)";
        default:
            return "not a regular file (of an unknown kind)";
    }
}

// Makes the new file beside PATH that ReplaceFile writes, once PATH is found
// to be replaceable; an invalid handle, with why, when it is not or the file
// cannot be made.
HANDLE CreateBeside(const char* path, std::string& temporary, std::string& failure)
{
    failure = CheckTarget(path);
    if (!failure.empty())
        return INVALID_HANDLE_VALUE;
    // A name beside the file that no other process of ours uses at once.
    static unsigned counter = 0;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = std::string(path) + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
        created = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (created == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        failure = "cannot create a file beside it: " +
                  (error == ERROR_FILENAME_EXCED_RANGE ? std::string("the name is too long") : Reason(error));
    }
    return created;
}

}  // namespace

std::string CheckReplaceable(const char* path)
{
    std::string failure;
    std::string temporary;
    HANDLE created = CreateBeside(path, temporary, failure);
    if (created == INVALID_HANDLE_VALUE)
        return failure;
    CloseHandle(created);
    DeleteFileA(temporary.c_str());
    return std::string();
}

std::string ReplaceFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::string failure;
    std::string temporary;
    Handle file(CreateBeside(path, temporary, failure));
    if (!file.Valid())
        return failure;

    size_t done = 0;
    while (done < bytes.size() && failure.empty()) {
        const size_t left = bytes.size() - done;
        DWORD n = 0;
        if (!WriteFile(file.Get(), bytes.data() + done, left < kChunk ? DWORD(left) : kChunk, &n, nullptr))
            failure = "writing failed: " + Reason(GetLastError());
        else if (n == 0)
            failure = "writing failed: no progress";
        else
            done += n;
    }
    if (failure.empty() && !FlushFileBuffers(file.Get()))
        failure = "flushing to the disk failed: " + Reason(GetLastError());
    if (!file.Close() && failure.empty())
        failure = "closing failed: " + Reason(GetLastError());
    // Checked again: the target may have been swapped while the file was
    // written.
    if (failure.empty())
        failure = CheckTarget(path);
    if (failure.empty() && !MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        failure = "renaming into place failed: " + Reason(GetLastError());
    if (!failure.empty())
        DeleteFileA(temporary.c_str());
    return failure;
}

}  // namespace platform::files
