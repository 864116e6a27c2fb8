#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace platform::files {
namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    return "of an unknown kind";
}

ReadResult Refuse(ReadStatus status, std::string reason)
{
    ReadResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// Refuses what is not a regular file within the limit; kOk otherwise.
ReadResult CheckKindAndSize(const struct stat& info, uint64_t maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return Refuse(ReadStatus::kNotRegular, std::string("not a regular file (") + KindOf(info.st_mode) + ")");
    if (info.st_size < 0 || uint64_t(info.st_size) > maxBytes)
        return Refuse(ReadStatus::kTooLarge, std::to_string(uint64_t(info.st_size)) + " bytes, more than the " +
                                                 std::to_string(maxBytes) + " bytes a file may have");
    return ReadResult();
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

ReadResult ReadRegularFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    struct stat before;
    if (stat(path, &before) != 0)
        return Refuse(ReadStatus::kCannotOpen, std::strerror(errno));
    ReadResult checked = CheckKindAndSize(before, maxBytes);
    if (checked.status != ReadStatus::kOk)
        return checked;

    // O_NONBLOCK: should the path have become a FIFO since the check, the
    // open returns at once instead of waiting for a writer.
    int fd;
    do {
        fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Refuse(ReadStatus::kCannotOpen, std::strerror(errno));
    Descriptor file(fd);
    struct stat opened;
    if (fstat(fd, &opened) != 0)
        return Refuse(ReadStatus::kCannotOpen, std::strerror(errno));
    checked = CheckKindAndSize(opened, maxBytes);
    if (checked.status != ReadStatus::kOk)
        return checked;

    try {
        bytes.resize(size_t(opened.st_size));
    } catch (const std::bad_alloc&) {
        return Refuse(ReadStatus::kOutOfMemory, "out of memory for " + std::to_string(opened.st_size) + " bytes");
    }
    // Bytes appended after the fstat are not read: the size checked is the
    // size read.
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            bytes.clear();
            return Refuse(ReadStatus::kReadFailed, std::strerror(error));
        }
        if (n == 0) {
            bytes.clear();
            return Refuse(ReadStatus::kReadFailed, "shorter than its size while being read");
        }
        got += size_t(n);
    }
    return ReadResult();
}

namespace {

// Refuses what ReplaceFile must not replace: anything at PATH that is not a
// regular file, a symbolic link included (the link, not its target, would be
// replaced). Empty when PATH is missing or a regular file.
std::string CheckTarget(const char* path)
{
    struct stat info;
    if (lstat(path, &info) != 0)
        return errno == ENOENT ? std::string() : std::string("cannot be checked: ") + std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return "not a regular file (a symbolic link)";
    if (!S_ISREG(info.st_mode))
        return std::string("not a regular file (") + KindOf(info.st_mode) + ")";
    return std::string();
}

// Makes the new file beside PATH that ReplaceFile writes, once PATH is found
// to be replaceable; -1, with why, when it is not or the file cannot be made.
int CreateBeside(const char* path, std::string& temporary, std::string& failure)
{
    failure = CheckTarget(path);
    if (!failure.empty())
        return -1;
    constexpr char kSuffix[] = ".XXXXXX";
    temporary = std::string(path) + kSuffix;
    const char* slash = std::strrchr(path, '/');
    const size_t nameLength = std::strlen(slash ? slash + 1 : path);
    const long longest = pathconf(slash ? std::string(path, size_t(slash - path) + 1).c_str() : ".", _PC_NAME_MAX);
    const size_t limit = longest > 0 ? size_t(longest) : 255;
    if (nameLength + sizeof kSuffix - 1 > limit) {
        failure = "cannot create a file beside it: the name is too long (" + std::to_string(nameLength) +
                  " bytes; the file written beside it adds " + std::to_string(sizeof kSuffix - 1) + " to a limit of " +
                  std::to_string(limit) + ")";
        return -1;
    }
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        failure = std::string("cannot create a file beside it: ") + std::strerror(errno);
    return fd;
}

}  // namespace

std::string CheckReplaceable(const char* path)
{
    std::string failure;
    std::string temporary;
    const int fd = CreateBeside(path, temporary, failure);
    if (fd < 0)
        return failure;
    close(fd);
    unlink(temporary.c_str());
    return std::string();
}

std::string ReplaceFile(const char* path, const std::vector<uint8_t>& bytes)
{
    std::string failure;
    std::string temporary;
    const int fd = CreateBeside(path, temporary, failure);
    if (fd < 0)
        return failure;
    {
        Descriptor file(fd);
        size_t done = 0;
        while (done < bytes.size() && failure.empty()) {
            const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                failure = std::string("writing failed: ") + (n < 0 ? std::strerror(errno) : "no progress");
            else
                done += size_t(n);
        }
        if (failure.empty() && fsync(fd) != 0)
            failure = std::string("flushing to the disk failed: ") + std::strerror(errno);
        // mkostemp makes it readable by its owner alone; give it the
        // permissions any new file of the user gets.
        if (failure.empty()) {
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
    }
    // Checked again: the target may have been swapped while the file was
    // written.
    if (failure.empty())
        failure = CheckTarget(path);
    if (failure.empty() && rename(temporary.c_str(), path) != 0)
        failure = std::string("renaming into place failed: ") + std::strerror(errno);
    if (!failure.empty())
        unlink(temporary.c_str());
    return failure;
}

}  // namespace platform::files
