// The whole-file reads through the Windows API: what is refused, with the
// reasons the Linux side gives, and files replaced whole.
#include "files/regular_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using platform::files::ReadRegularFile;
using platform::files::ReadStatus;

class WindowsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        char base[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, base), 0u);
        folder_ = std::string(base) + "valdrune-files-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    void TearDown() override
    {
        WIN32_FIND_DATAA entry;
        HANDLE find = FindFirstFileA((folder_ + "\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = entry.cFileName;
                if (name == "." || name == "..")
                    continue;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryA(Path(name).c_str());
                else
                    DeleteFileA(Path(name).c_str());
            } while (FindNextFileA(find, &entry));
            FindClose(find);
        }
        RemoveDirectoryA(folder_.c_str());
    }
    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
    void Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }
    // The names in the folder.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        WIN32_FIND_DATAA entry;
        HANDLE find = FindFirstFileA((folder_ + "\\*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE)
            return names;
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..")
                names.push_back(name);
        } while (FindNextFileA(find, &entry));
        FindClose(find);
        return names;
    }

    std::string folder_;
};

TEST_F(WindowsFiles, RefusesWithTheLinuxReasons)
{
    Write("big.bin", std::string(101, 'x'));
    ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
    struct Case {
        std::string path;
        uint64_t limit;
        ReadStatus status;
        std::string reason;
    };
    const Case cases[] = {
        {Path("missing.x"), 1000, ReadStatus::kCannotOpen, "No such file or directory"},
        {Path("nofolder\\missing.x"), 1000, ReadStatus::kCannotOpen, "No such file or directory"},
        {Path("sub"), 1000, ReadStatus::kNotRegular, "not a regular file (a directory)"},
        {"NUL", 1000, ReadStatus::kNotRegular, "not a regular file (a character device)"},
        {Path("big.bin"), 100, ReadStatus::kTooLarge, "101 bytes, more than the 100 bytes a file may have"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes{1, 2, 3};
        const platform::files::ReadResult result = ReadRegularFile(c.path.c_str(), c.limit, bytes);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.reason, c.reason) << c.path;
        EXPECT_TRUE(bytes.empty()) << c.path;
    }
}

TEST_F(WindowsFiles, ReadsAFileAtTheLimitWhole)
{
    const std::string text("line\r\n\0binary\x1a", 15);
    Write("ok.bin", text);
    std::vector<uint8_t> bytes;
    const platform::files::ReadResult result = ReadRegularFile(Path("ok.bin").c_str(), text.size(), bytes);
    EXPECT_EQ(result.status, ReadStatus::kOk) << result.reason;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);

    Write("empty.bin", "");
    EXPECT_EQ(ReadRegularFile(Path("empty.bin").c_str(), 0, bytes).status, ReadStatus::kOk);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(WindowsFiles, ReplaceFileLeavesOnlyTheNewContents)
{
    const std::string target = Path("demo.bin");
    EXPECT_EQ(platform::files::ReplaceFile(target.c_str(), {1, 2, 3}), "");
    Write("demo.bin", "older and longer contents");
    EXPECT_EQ(platform::files::ReplaceFile(target.c_str(), {4, 5}), "");
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadRegularFile(target.c_str(), 1000, bytes).status, ReadStatus::kOk);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
    EXPECT_EQ(Entries(), std::vector<std::string>{"demo.bin"});

    const std::string nowhere = Path("nofolder\\demo.bin");
    EXPECT_EQ(platform::files::ReplaceFile(nowhere.c_str(), {1}),
              "cannot create a file beside it: No such file or directory");
}

}  // namespace
