// Decoding against the BMP suite in the shared test corpus: the good files
// must match the suite's reference PNGs, the bad and questionable ones must
// never crash. Skips when the corpus is not present.
#include "d3dx9/texture/image_decode.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kSuite = std::string(VALDRUNE_SHARED_DIR) + "/bmpcorpus/bmpsuite-2.8";

std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> BmpFilesIn(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0)
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool SuitePresent()
{
    return !BmpFilesIn(kSuite + "/g").empty();
}

bool DecodeFile(const std::string& path, platform::d3dx9::DecodedImage& image, std::string& error)
{
    const std::vector<uint8_t> bytes = ReadBytes(path);
    return platform::d3dx9::DecodeImage(bytes.data(), bytes.size(), image, error);
}

struct GoodCase {
    const char* bmp;
    const char* reference;  // in html/; pixels as stored (no aspect correction)
};

const GoodCase kGood[] = {
    {"pal1.bmp", "pal1.png"},
    {"pal1wb.bmp", "pal1.png"},
    {"pal1bg.bmp", "pal1bg.png"},
    {"pal4.bmp", "pal4.png"},
    {"pal4gs.bmp", "pal4gs.png"},
    {"pal4rle.bmp", "pal4.png"},
    {"pal8.bmp", "pal8.png"},
    {"pal8-0.bmp", "pal8.png"},
    {"pal8gs.bmp", "pal8gs.png"},
    {"pal8rle.bmp", "pal8.png"},
    {"pal8w126.bmp", "pal8w126.png"},
    {"pal8w125.bmp", "pal8w125.png"},
    {"pal8w124.bmp", "pal8w124.png"},
    {"pal8topdown.bmp", "pal8.png"},
    {"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
    {"pal8os2.bmp", "pal8.png"},
    {"pal8v4.bmp", "pal8.png"},
    {"pal8v5.bmp", "pal8.png"},
    {"rgb16.bmp", "rgb16.png"},
    {"rgb16bfdef.bmp", "rgb16.png"},
    {"rgb16-565.bmp", "rgb16-565.png"},
    {"rgb16-565pal.bmp", "rgb16-565.png"},
    {"rgb24.bmp", "rgb24.png"},
    {"rgb24pal.bmp", "rgb24.png"},
    {"rgb32.bmp", "rgb24.png"},
    {"rgb32bfdef.bmp", "rgb24.png"},
    {"rgb32bf.bmp", "rgb24.png"},
};

TEST(BmpSuite, GoodFilesMatchTheReferenceImages)
{
    if (!SuitePresent())
        GTEST_SKIP() << "BMP suite not found under " << kSuite;
    ASSERT_EQ(BmpFilesIn(kSuite + "/g").size(), std::size(kGood)) << "every good file has a reference";
    for (const GoodCase& c : kGood) {
        SCOPED_TRACE(c.bmp);
        platform::d3dx9::DecodedImage image, reference;
        std::string error;
        ASSERT_TRUE(DecodeFile(kSuite + "/g/" + c.bmp, image, error)) << error;
        ASSERT_TRUE(DecodeFile(kSuite + "/html/" + c.reference, reference, error)) << error;
        ASSERT_EQ(image.width, reference.width);
        ASSERT_EQ(image.height, reference.height);
        EXPECT_FALSE(image.hasAlpha);
        int worst = 0;
        for (size_t i = 0; i < image.pixels.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((image.pixels[i] >> shift) & 0xFF) -
                                                 int((reference.pixels[i] >> shift) & 0xFF)));
        EXPECT_LE(worst, 2);
    }
}

// Files that decode (D3DX-like readers accept them) and files that must be
// refused, among the questionable and bad ones.
TEST(BmpSuite, QuestionableAndBadFilesDecodeOrFailCleanly)
{
    if (!SuitePresent())
        GTEST_SKIP() << "BMP suite not found under " << kSuite;
    const char* mustFail[] = {"q/pal2.bmp",        "q/pal2color.bmp",  "q/rgb24jpeg.bmp",   "q/rgb24png.bmp",
                              "q/pal1huffmsb.bmp", "q/rgb24rle24.bmp", "b/badbitcount.bmp", "b/badheadersize.bmp",
                              "b/badplanes.bmp",   "b/reallybig.bmp",  "b/rletopdown.bmp",  "b/shortfile.bmp",
                              "b/badwidth.bmp"};
    const char* mustDecode[] = {"q/pal8offs.bmp", "q/pal8oversizepal.bmp", "q/rgb32fakealpha.bmp", "q/pal4rletrns.bmp",
                                "q/pal8rlecut.bmp"};
    size_t files = 0;
    for (const char* dir : {"q", "b"}) {
        for (const std::string& name : BmpFilesIn(kSuite + "/" + dir)) {
            const std::string rel = std::string(dir) + "/" + name;
            platform::d3dx9::DecodedImage image;
            std::string error;
            const bool ok = DecodeFile(kSuite + "/" + rel, image, error);
            ++files;
            if (ok) {
                EXPECT_EQ(image.pixels.size(), size_t(image.width) * image.height) << rel;
            } else {
                EXPECT_FALSE(error.empty()) << rel;
            }
            auto listed = [&](const auto& list) {
                return std::any_of(std::begin(list), std::end(list), [&](const char* f) { return rel == f; });
            };
            if (listed(mustFail)) {
                EXPECT_FALSE(ok) << rel << " should be refused";
            }
            if (listed(mustDecode)) {
                EXPECT_TRUE(ok) << rel << ": " << error;
            }
        }
    }
    EXPECT_EQ(files, 63u);
}

TEST(BmpSuite, RealWorldFilesDecodeAtTheirSize)
{
    const std::string dir = std::string(VALDRUNE_SHARED_DIR) + "/bmpcorpus/real-world/irrlicht/";
    if (ReadBytes(dir + "fire.bmp").empty())
        GTEST_SKIP() << "real-world BMPs not found under " << dir;
    const struct {
        const char* file;
        uint32_t width, height;
    } cases[] = {{"fire.bmp", 87, 91},          {"irrlichtlogo.BMP", 88, 31},
                 {"sydney.bmp", 308, 193},      {"terrain-heightmap.bmp", 256, 256},
                 {"builtInFont.bmp", 128, 128}, {"testimg.bmp", 227, 149}};
    for (const auto& c : cases) {
        platform::d3dx9::DecodedImage image;
        std::string error;
        ASSERT_TRUE(DecodeFile(dir + c.file, image, error)) << c.file << ": " << error;
        EXPECT_EQ(image.width, c.width) << c.file;
        EXPECT_EQ(image.height, c.height) << c.file;
        EXPECT_FALSE(image.hasAlpha) << c.file;
    }
}

}  // namespace
