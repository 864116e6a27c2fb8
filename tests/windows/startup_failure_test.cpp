/*
 * Checks the two halves of reporting a failed start: the text built for a file that could not be
 * used, which depends on whether the file can be opened at all, and the process-wide record of the
 * cause.
 */
#include "app/startup_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A file in the working directory, removed again at the end of the test.
class ScratchFile {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object, as a string literal
    // does.
    explicit ScratchFile(const char* name) : name_(name)
    {
        std::FILE* file = std::fopen(name, "wb");
        if (file) {
            std::fputs("xof 0303txt 0032\n", file);
            std::fclose(file);
        }
    }
    ~ScratchFile() { std::remove(name_); }
    const char* Name() const { return name_; }

private:
    const char* name_;
};

TEST(DescribeFileFailure, MissingFileGivesTheSystemReason)
{
    const char* path = "./data/no-such-file.x";
    // The E_FAIL passed in leaves no trace in the text: for a missing file the system's reason
    // takes its place.
    EXPECT_EQ(DescribeFileFailure(path, E_FAIL), std::string(path) + ": " + std::strerror(ENOENT));
}

TEST(DescribeFileFailure, ReadableFileGivesTheRefusalCode)
{
    ScratchFile file("describe_file_failure_probe.x");
    const struct {
        HRESULT result;
        const char* code;
    } cases[] = {
        {E_FAIL, "0x80004005"},
        {E_OUTOFMEMORY, "0x8007000E"},
        {static_cast<HRESULT>(0x88760B54), "0x88760B54"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeFileFailure(file.Name(), c.result),
                  std::string(file.Name()) + ": unreadable or invalid contents (error " + c.code + ")");
    }
}

TEST(StartupFailure, TheFirstRecordedCauseIsKept)
{
    // Relies on no earlier test in this process having recorded a cause, since that one would be
    // kept instead.
    SetStartupFailure("creating the Direct3D 9 device failed");
    SetStartupFailure("loading the game world failed");
    EXPECT_EQ(GetStartupFailure(), "creating the Direct3D 9 device failed");
}

}  // namespace
