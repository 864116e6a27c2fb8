#include "app/startup_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A file in the working directory, removed again at the end of the test.
class ScratchFile {
public:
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

// Nothing but a regular file is opened to find the reason: a FIFO would make
// the open wait for a writer.
TEST(DescribeFileFailure, WhatIsNotARegularFileIsNamedWithoutOpeningIt)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "describe_file_failure_dir";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(DescribeFileFailure(dir.string().c_str(), E_FAIL), dir.string() + ": not a regular file (a directory)");
#ifndef _WIN32
    const std::string fifo = (dir / "fifo.x").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    EXPECT_EQ(DescribeFileFailure(fifo.c_str(), static_cast<HRESULT>(0x88760B59)),
              fifo + ": not a regular file (a FIFO)");
    const std::string device = (dir / "zero.bmp").string();
    ASSERT_EQ(symlink("/dev/zero", device.c_str()), 0) << std::strerror(errno);
    EXPECT_EQ(DescribeFileFailure(device.c_str(), E_FAIL), device + ": not a regular file (a device)");
#endif
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

TEST(DescribeFileFailure, AFileOverTheLoadersLimitGivesItsSize)
{
    ScratchFile file("describe_file_failure_large.x");
    EXPECT_EQ(DescribeFileFailure(file.Name(), HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)),
              std::string(file.Name()) + ": too large to load (17 bytes)");
}

TEST(DescribeSystemFailure, AddsTheSystemsTextWhenThereIsOne)
{
    EXPECT_EQ(DescribeSystemFailure("creating the main window failed", 0), "creating the main window failed");
    // A code the system has no text for leaves the description as it is.
    EXPECT_EQ(DescribeSystemFailure("creating the main window failed", 0x2FFFFFFF), "creating the main window failed");
    const std::string described = DescribeSystemFailure("creating the main window failed", ERROR_GEN_FAILURE);
    EXPECT_EQ(described.rfind("creating the main window failed: ", 0), 0u) << described;
    EXPECT_GT(described.size(), std::strlen("creating the main window failed: ")) << described;
    EXPECT_NE(described.back(), '\n');
    EXPECT_NE(described.back(), '\r');
}

TEST(StartupFailure, TheFirstRecordedCauseIsKept)
{
    SetStartupFailure("creating the Direct3D 9 device failed");
    SetStartupFailure("loading the game world failed");
    EXPECT_EQ(GetStartupFailure(), "creating the Direct3D 9 device failed");
}

}  // namespace
