#include <d3dx9.h>

#include "image_builders.h"
#include "recording_device/recording_device.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using imagetest::MakeBmp;
using testsupport::RecordingDevice;

// A file in the test's temporary directory, removed at the end.
class TempFile {
public:
    explicit TempFile(const std::vector<uint8_t>& bytes)
        : path_(std::string(::testing::TempDir()) + "texture_" + std::to_string(getpid()) + "_" +
                std::to_string(counter_++) + ".bmp")
    {
        std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    ~TempFile() { std::remove(path_.c_str()); }
    const char* Path() const { return path_.c_str(); }

private:
    static inline int counter_ = 0;
    std::string path_;
};

// 100 × 30, left half red, right half blue.
std::vector<uint32_t> SplitImage(uint32_t alpha)
{
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x) pixels.push_back((alpha << 24) | (x < 50 ? 0xFF0000u : 0x0000FFu));
    return pixels;
}

uint32_t Texel(IDirect3DTexture9* texture, UINT level, UINT x, UINT y)
{
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const uint32_t v =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch)[x];
    texture->UnlockRect(level);
    return v;
}

TEST(CreateTextureFromFile, StretchesToPowerOfTwoWithFullMipChain)
{
    RecordingDevice device;
    TempFile file(MakeBmp(100, 30, 24, SplitImage(0)));
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileA(&device, file.Path(), &texture), D3D_OK);
    ASSERT_NE(texture, nullptr);

    const auto creates = device.CallsNamed("CreateTexture");
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].args, (std::vector<double>{128, 32, 8, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED}));

    ASSERT_EQ(texture->GetLevelCount(), 8u);
    const UINT sizes[8][2] = {{128, 32}, {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}};
    for (UINT level = 0; level < 8; ++level) {
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, sizes[level][0]) << level;
        EXPECT_EQ(desc.Height, sizes[level][1]) << level;
    }
    // The image fills the whole level: red up to column 63, blue from 64.
    EXPECT_EQ(Texel(texture, 0, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(texture, 0, 63, 31), 0xFFFF0000u);
    EXPECT_EQ(Texel(texture, 0, 64, 0), 0xFF0000FFu);
    EXPECT_EQ(Texel(texture, 0, 127, 31), 0xFF0000FFu);
    // Each level is filtered from the one above; the 1 × 1 level is the mean.
    EXPECT_EQ(Texel(texture, 1, 31, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(texture, 7, 0, 0), 0xFF800080u);

    texture->Release();
    EXPECT_EQ(device.LiveResources(), 0);
}

TEST(CreateTextureFromFile, FormatFollowsAlphaAndPowerOfTwoSizesAreKept)
{
    const struct {
        uint16_t bitCount;
        uint32_t alpha;
        D3DFORMAT format;
        uint32_t texel;
    } cases[] = {
        {24, 0x00, D3DFMT_X8R8G8B8, 0xFF00FF00u},
        {32, 0x00, D3DFMT_X8R8G8B8, 0xFF00FF00u},
        {32, 0x40, D3DFMT_A8R8G8B8, 0x4000FF00u},
    };
    for (const auto& c : cases) {
        RecordingDevice device;
        std::vector<uint32_t> pixels(16 * 8, (c.alpha << 24) | 0x00FF00u);
        pixels[0] = (c.alpha << 24) | 0x123456u;
        const std::vector<uint8_t> bmp = MakeBmp(16, 8, c.bitCount, pixels);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemory(&device, bmp.data(), UINT(bmp.size()), &texture), D3D_OK);
        const auto creates = device.CallsNamed("CreateTexture");
        ASSERT_EQ(creates.size(), 1u);
        EXPECT_EQ(creates[0].args, (std::vector<double>{16, 8, 5, 0, double(c.format), D3DPOOL_MANAGED}));
        EXPECT_EQ(Texel(texture, 0, 0, 0), (c.texel & 0xFF000000u) | 0x123456u);
        EXPECT_EQ(Texel(texture, 0, 5, 5), c.texel);
        texture->Release();
    }
}

TEST(CreateTextureFromFile, Failures)
{
    RecordingDevice device;
    IDirect3DTexture9* texture = reinterpret_cast<IDirect3DTexture9*>(&device);
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, "/nonexistent/hp.bmp", &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, ::testing::TempDir().c_str(), &texture), D3DXERR_INVALIDDATA);

    std::vector<uint8_t> bmp = MakeBmp(4, 4, 24, std::vector<uint32_t>(16, 0));
    TempFile truncated(std::vector<uint8_t>(bmp.begin(), bmp.begin() + 60));
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, truncated.Path(), &texture), D3DXERR_INVALIDDATA);
    EXPECT_EQ(device.Count("CreateTexture"), 0u);

    EXPECT_EQ(D3DXCreateTextureFromFileA(nullptr, truncated.Path(), &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, nullptr, &texture), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileA(&device, truncated.Path(), nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, nullptr, 10, &texture), D3DERR_INVALIDCALL);

    // A device failure is passed on and leaves nothing behind.
    device.Fail("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(&device, bmp.data(), UINT(bmp.size()), &texture),
              D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(device.LiveResources(), 0);
}

}  // namespace
