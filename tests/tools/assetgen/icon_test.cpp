// The desktop icon: a PNG that standard readers accept, holding exactly the
// generator's picture, made of the game's own textures.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "icon.h"
#include "image.h"
#include "png.h"
#include "program_command.h"
#include "textures.h"

namespace fs = std::filesystem;

namespace {

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at)
{
    return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// Decodes what EncodePng may write (8-bit RGB, not interlaced), checking the
// signature, every chunk's CRC, the chunk order and each row's filter type.
// Reports the first problem through gtest and returns an empty picture then.
std::vector<Rgb> DecodeRgbPng(const std::vector<uint8_t>& png, int& width, int& height)
{
    const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin())) {
        ADD_FAILURE() << "no PNG signature";
        return {};
    }
    std::vector<std::string> order;
    std::vector<uint8_t> packed;
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = BigEndian32(png, at);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk at " << at << " runs past the end";
            return {};
        }
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), png.data() + at + 4, 4 + length);
        if (crc != BigEndian32(png, at + 8 + length)) {
            ADD_FAILURE() << type << " chunk has a wrong CRC";
            return {};
        }
        const uint8_t* data = png.data() + at + 8;
        if (type == "IHDR") {
            if (length != 13) {
                ADD_FAILURE() << "IHDR of " << length << " bytes";
                return {};
            }
            width = static_cast<int>(BigEndian32(png, at + 8));
            height = static_cast<int>(BigEndian32(png, at + 12));
            EXPECT_EQ(std::vector<int>(data + 8, data + 13), (std::vector<int>{8, 2, 0, 0, 0}))
                << "bit depth, colour type, compression, filter, interlace";
        } else if (type == "IDAT") {
            packed.insert(packed.end(), data, data + length);
        }
        order.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    if (order.size() < 3 || order.front() != "IHDR" || order.back() != "IEND") {
        ADD_FAILURE() << "chunks must run IHDR ... IEND";
        return {};
    }
    const size_t stride = 1 + 3 * static_cast<size_t>(width);
    std::vector<uint8_t> raw(stride * height + 1);  // one spare byte shows an overlong stream
    uLongf rawSize = raw.size();
    if (uncompress(raw.data(), &rawSize, packed.data(), packed.size()) != Z_OK || rawSize != stride * height) {
        ADD_FAILURE() << "the image data does not inflate to " << stride * height << " bytes";
        return {};
    }
    std::vector<Rgb> pixels;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = raw.data() + y * stride;
        EXPECT_EQ(row[0], 0) << "filter type of row " << y;
        for (int x = 0; x < width; ++x) {
            pixels.push_back({row[1 + 3 * x], row[2 + 3 * x], row[3 + 3 * x]});
        }
    }
    return pixels;
}

Image Gradient(int width, int height)
{
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.Set(x, y,
                      {static_cast<uint8_t>(x * 37 + y), static_cast<uint8_t>(y * 53), static_cast<uint8_t>(x ^ y)});
        }
    }
    return image;
}

void ExpectPngHolds(const std::vector<uint8_t>& png, const Image& image)
{
    int width = 0;
    int height = 0;
    const std::vector<Rgb> pixels = DecodeRgbPng(png, width, height);
    ASSERT_EQ(width, image.Width());
    ASSERT_EQ(height, image.Height());
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb want = image.At(x, y);
            const Rgb got = pixels[static_cast<size_t>(y) * width + x];
            ASSERT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue)
                << "pixel " << x << ", " << y;
        }
    }
}

std::vector<uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Png, HoldsEveryPixelInRowOrder)
{
    // Sizes: one pixel; rows of odd byte length; taller than wide; the icon's.
    const std::tuple<int, int> sizes[] = {{1, 1}, {3, 2}, {5, 17}, {kIconSize, kIconSize}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Image image = Gradient(width, height);
        ExpectPngHolds(EncodePng(image), image);
    }
}

TEST(Icon, EverySizeIsSquareAndMadeOfTheGameTextures)
{
    std::set<std::tuple<int, int, int>> textureColours;
    for (const Image& texture : {MakeGround(), MakeTigerFur(), MakeHpBar()}) {
        for (int y = 0; y < texture.Height(); ++y) {
            for (int x = 0; x < texture.Width(); ++x) {
                const Rgb c = texture.At(x, y);
                textureColours.insert({c.red, c.green, c.blue});
            }
        }
    }
    std::set<std::tuple<int, int, int>> furColours;
    const Image fur = MakeTigerFur();
    for (int y = 0; y < fur.Height(); ++y) {
        for (int x = 0; x < fur.Width(); ++x) {
            const Rgb c = fur.At(x, y);
            furColours.insert({c.red, c.green, c.blue});
        }
    }
    for (const int size : kIconSizes) {
        SCOPED_TRACE(size);
        const Image icon = MakeIcon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        std::set<std::tuple<int, int, int>> iconColours;
        for (int y = 0; y < icon.Height(); ++y) {
            for (int x = 0; x < icon.Width(); ++x) {
                const Rgb c = icon.At(x, y);
                iconColours.insert({c.red, c.green, c.blue});
            }
        }
        int foreign = 0;
        for (const auto& colour : iconColours) {
            foreign += textureColours.count(colour) == 0 ? 1 : 0;
        }
        // The disc's outline is the one colour of its own.
        EXPECT_LE(foreign, 1);
        EXPECT_GT(iconColours.size(), 100u) << "a flat icon shows none of the textures";

        // The same layout at every size: the disc's centre shows fur, its rim
        // the outline, a corner the ground, and the bar's left end green.
        const Rgb centre = icon.At(size / 2, size * 38 / 64);
        const Rgb rim = icon.At(size / 2, size * 38 / 64 + size * 22 / 64 - 1);
        const Rgb bar = icon.At(size * 8 / 64, size * 8 / 64);
        EXPECT_EQ(furColours.count({centre.red, centre.green, centre.blue}), 1u) << "no fur at the disc's centre";
        EXPECT_EQ(std::make_tuple(rim.red, rim.green, rim.blue), std::make_tuple(34, 22, 16)) << "no rim";
        EXPECT_GT(bar.green, bar.red + 60) << "no green bar at the top left";
    }
}

TEST(Icon, GeneratorWritesItAsPng)
{
    const fs::path out = fs::temp_directory_path() / ("valdrune_icon_" + std::to_string(::getpid()) + ".png");
    // No size means the 64-pixel icon.
    const std::pair<const char*, int> cases[] = {{"", 64}, {" 48", 48}, {" 128", 128}, {" 256", 256}};
    for (const auto& [argument, size] : cases) {
        SCOPED_TRACE(size);
        const std::string command =
            testsupport::ProgramCommand(ASSETGEN_EXE) + " --icon \"" + out.string() + "\"" + argument;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::vector<uint8_t> written = ReadFile(out);
        fs::remove(out);
        EXPECT_TRUE(written == EncodePng(MakeIcon(size)));
        ExpectPngHolds(written, MakeIcon(size));
    }
}

TEST(Icon, GeneratorRefusesBadCommandLines)
{
    const std::string exe = testsupport::ProgramCommand(ASSETGEN_EXE);
    const char* const bad[] = {" --icon",
                               " --icon /nonexistent/valdrune/icon.png",
                               " a b",
                               "",
                               " --icon /tmp/valdrune_icon_bad.png 32",
                               " --icon /tmp/valdrune_icon_bad.png 64x",
                               " --icon /tmp/valdrune_icon_bad.png 64 1"};
    for (const char* arguments : bad) {
        const std::string command = exe + arguments + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << arguments;
    }
}

}  // namespace
