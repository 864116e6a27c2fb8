#include <d3dx9.h>

#include "files/regular_file.h"
#include "recording_device/recording_device.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

using platform::files::ReadRegularFile;
using platform::files::ReadResult;
using platform::files::ReadStatus;

// A private directory for the test's files, removed with everything in it.
class RegularFileRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = std::string(::testing::TempDir()) + "regular_file_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        if (!dir_.empty())
            std::filesystem::remove_all(dir_, ignored);
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    std::string Write(const char* name, const std::string& bytes) const
    {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string dir_;
};

// Makes something other than a regular file at PATH; false when it cannot be
// made here.
bool MakeOdd(const std::string& kind, const std::string& path)
{
    if (kind == "fifo")
        return mkfifo(path.c_str(), 0600) == 0;
    if (kind == "directory")
        return mkdir(path.c_str(), 0700) == 0;
    if (kind == "device link")
        return symlink("/dev/zero", path.c_str()) == 0;
    if (kind == "socket") {
        sockaddr_un address{};
        if (path.size() >= sizeof address.sun_path)
            return false;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool bound = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (fd >= 0)
            close(fd);
        return bound;
    }
    if (kind == "fifo link") {
        const std::string target = path + ".target";
        return mkfifo(target.c_str(), 0600) == 0 && symlink(target.c_str(), path.c_str()) == 0;
    }
    return false;
}

const char* const kOddKinds[] = {"fifo", "directory", "device link", "socket", "fifo link"};

TEST_F(RegularFileRead, ReadsARegularFileWhole)
{
    const std::string contents("xof 0303txt 0032\n\0binary\xff", 26);
    std::vector<uint8_t> bytes{1, 2, 3};
    const ReadResult result = ReadRegularFile(Write("mesh.x", contents).c_str(), 1024, bytes);
    EXPECT_EQ(result.status, ReadStatus::kOk) << result.reason;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), contents);

    // An empty file is a regular file of size 0.
    EXPECT_EQ(ReadRegularFile(Write("empty.x", "").c_str(), 1024, bytes).status, ReadStatus::kOk);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(RegularFileRead, RefusesWhatIsNotARegularFileWithoutWaiting)
{
    for (const char* kind : kOddKinds) {
        const std::string path = Path(kind);
        ASSERT_TRUE(MakeOdd(kind, path)) << kind << ": " << std::strerror(errno);
        std::vector<uint8_t> bytes;
        const ReadResult result = ReadRegularFile(path.c_str(), 1024, bytes);
        EXPECT_EQ(result.status, ReadStatus::kNotRegular) << kind;
        EXPECT_NE(result.reason.find("not a regular file"), std::string::npos) << kind << ": " << result.reason;
        EXPECT_TRUE(bytes.empty()) << kind;
    }
}

TEST_F(RegularFileRead, TheSizeLimitIsCheckedBeforeReading)
{
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadRegularFile(Write("exact", std::string(16, 'a')).c_str(), 16, bytes).status, ReadStatus::kOk);
    EXPECT_EQ(bytes.size(), 16u);

    const ReadResult over = ReadRegularFile(Write("over", std::string(17, 'a')).c_str(), 16, bytes);
    EXPECT_EQ(over.status, ReadStatus::kTooLarge);
    EXPECT_NE(over.reason.find("17 bytes"), std::string::npos) << over.reason;
    EXPECT_TRUE(bytes.empty());

    // A sparse file far over the limit costs no disk; reading it would cost
    // the memory.
    const std::string sparse = Path("sparse");
    const int fd = open(sparse.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t(platform::files::kMaxAssetFileBytes) + 1), 0);
    close(fd);
    EXPECT_EQ(ReadRegularFile(sparse.c_str(), platform::files::kMaxAssetFileBytes, bytes).status,
              ReadStatus::kTooLarge);
}

TEST_F(RegularFileRead, AMissingFileGivesTheSystemReason)
{
    std::vector<uint8_t> bytes;
    const ReadResult result = ReadRegularFile(Path("missing.x").c_str(), 1024, bytes);
    EXPECT_EQ(result.status, ReadStatus::kCannotOpen);
    EXPECT_EQ(result.reason, std::strerror(ENOENT));
}

TEST(LoaderResult, OnlyAnOversizedFileHasItsOwnCode)
{
    const struct {
        ReadStatus status;
        HRESULT expected;
    } cases[] = {
        {ReadStatus::kOk, D3D_OK},
        {ReadStatus::kCannotOpen, D3DXERR_INVALIDDATA},
        {ReadStatus::kNotRegular, D3DXERR_INVALIDDATA},
        {ReadStatus::kReadFailed, D3DXERR_INVALIDDATA},
        {ReadStatus::kTooLarge, HRESULT(0x800700DF)},
        {ReadStatus::kOutOfMemory, E_OUTOFMEMORY},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::files::LoaderResult(c.status), c.expected) << int(c.status);
}

// Both D3DX loaders go through the reader: neither waits on a FIFO, and an
// oversized file gets the file-too-large code.
TEST_F(RegularFileRead, TheD3dxLoadersRefuseOddAndOversizedFiles)
{
    testsupport::RecordingDevice device;
    for (const char* kind : kOddKinds) {
        const std::string path = Path(kind);
        ASSERT_TRUE(MakeOdd(kind, path)) << kind;
        ID3DXMesh* mesh = nullptr;
        EXPECT_EQ(
            D3DXLoadMeshFromXA(path.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, nullptr, nullptr, nullptr, &mesh),
            D3DXERR_INVALIDDATA)
            << kind;
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(D3DXCreateTextureFromFileA(&device, path.c_str(), &texture), D3DXERR_INVALIDDATA) << kind;
    }
    const std::string sparse = Path("huge.x");
    ASSERT_EQ(truncate(Write("huge.x", "xof 0303txt 0032\n").c_str(), off_t(platform::files::kMaxAssetFileBytes) + 1),
              0);
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(
        D3DXLoadMeshFromXA(sparse.c_str(), D3DXMESH_SYSTEMMEM, &device, nullptr, nullptr, nullptr, nullptr, &mesh),
        HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, sparse.c_str(), &texture), HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE));
}

}  // namespace

namespace {

// A name in a line is shown on that line alone, and not at any length.
TEST(PrintableName, EscapesControlsAndCutsLongNames)
{
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"data/fight.demo", "data/fight.demo"},
        {"C:\\Games\\fight.demo", "C:\\Games\\fight.demo"},
        {"a\nb\tc\rd", "a\\nb\\tc\\rd"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x1b[2Jclear", "\\x1B[2Jclear"},
        {"caf\xC3\xA9.demo", "caf\xC3\xA9.demo"},
        // A C1 control in UTF-8, a lone continuation byte, a cut sequence.
        {"\xC2\x9B"
         "31m",
         "\\xC2\\x9B31m"},
        {"x\x80y", "x\\x80y"},
        {"end\xE2\x82", "end\\xE2\\x82"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::files::PrintableName(c.name), c.shown);

    const std::string longName = "/start/" + std::string(3000, 'm') + "/the-end.demo";
    const std::string shown = platform::files::PrintableName(longName);
    EXPECT_LE(shown.size(), 160u);
    EXPECT_EQ(shown.rfind("/start/", 0), 0u) << shown;
    EXPECT_NE(shown.find("..."), std::string::npos) << shown;
    EXPECT_EQ(shown.substr(shown.size() - 13), "/the-end.demo") << shown;
    // Escapes are never cut in half.
    const std::string controls(400, '\n');
    const std::string cut = platform::files::PrintableName(controls);
    EXPECT_LE(cut.size(), 160u);
    EXPECT_EQ(cut.find('\n'), std::string::npos);
    EXPECT_EQ(cut.find("\\..."), std::string::npos) << cut;
}

}  // namespace
