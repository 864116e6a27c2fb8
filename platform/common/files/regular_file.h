// Whole-file reads for the D3DX file loaders: only regular files, never a
// blocking open, and a size limit checked before anything is read.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::files {

enum class ReadStatus {
    kOk,
    kCannotOpen,   // stat or open failed; the reason is the system's
    kNotRegular,   // a directory, FIFO, socket or device (also through a symlink)
    kTooLarge,     // larger than the caller's limit
    kReadFailed,   // a read error, or the file shrank while being read
    kOutOfMemory,  // the buffer for its contents could not be allocated
};

struct ReadResult {
    ReadStatus status = ReadStatus::kOk;
    // Why the file was refused, for a message after "PATH: "; empty on success.
    std::string reason;
};

// The largest file either loader reads. Game assets are a few hundred KiB.
constexpr uint64_t kMaxAssetFileBytes = uint64_t(256) << 20;

// Reads the whole of PATH into BYTES when it is a regular file of at most
// MAX_BYTES bytes. The type is checked before opening (so a FIFO or device is
// never opened), the file is opened without blocking, and type and size are
// checked again on the open descriptor, so that a swap between the two checks
// is refused too. Signals that interrupt a read do not end it. On Windows
// (regular_file_windows.cpp) a directory is refused before opening, and a
// pipe or device by its type once opened, before anything is read; the
// reasons are worded as here.
ReadResult ReadRegularFile(const char* path, uint64_t maxBytes, std::vector<uint8_t>& bytes);

// What a D3DX file loader returns for a refused file: a file over the limit
// gets a code of its own, so that callers can tell it from a damaged one;
// other refusals are the loaders' invalid-data code.
HRESULT LoaderResult(ReadStatus status);

}  // namespace platform::files

namespace platform::files {

// Writes BYTES to PATH so that PATH holds either its old contents or all of
// the new ones, never a part: the bytes go to a new file beside it, are
// flushed to the disk, and the new file is renamed over PATH. Only a regular
// file is replaced: a directory, device, FIFO, socket or symbolic link at PATH
// is refused (on Windows, anything that is not a plain file on a disk).
// Returns an empty string on success, or why it failed.
std::string ReplaceFile(const char* path, const std::vector<uint8_t>& bytes);

// Whether ReplaceFile could write PATH now, checked before a program spends
// time making what it will write there: PATH is missing or a regular file (by
// ReplaceFile's rule), and a new file can be made beside it under the name
// ReplaceFile gives it (which is made and removed again). An empty string
// when it can, else why not, worded as ReplaceFile's failures.
std::string CheckReplaceable(const char* path);

// NAME as a line may show it: printable, on one line, and not too long.
// Control characters are escaped (\n, \t, \r, \xHH, and \xHH for bytes
// that are not part of valid UTF-8 or that encode a C1 control), and a name
// longer than 160 bytes so escaped keeps its start and its end around "...".
std::string PrintableName(const std::string& name);

}  // namespace platform::files
