// platform/common/crt against values the Windows build prints (tools/programs/crtprobe under
// Wine), and against the C library it stands in for.
#include "crt/bits.h"
#include "crt/seed_hook.h"
#include "runtime_functions.h"

#include <d3dx9.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace {

using crttest::Runtime;

using platform::crt::Bits;

float Float(uint32_t u)
{
    return platform::crt::FloatFrom(u);
}

std::vector<int> Draw(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(Runtime().rand());
    return values;
}

TEST(CrtRandTest, SequencesOfTheWindowsRuntime)
{
    const struct {
        unsigned seed;
        std::vector<int> values;
    } cases[] = {
        {1u, {41, 18467, 6334, 26500}},
        {0u, {38, 7719, 21238, 2437}},
        {12345u, {7584, 19164, 25795, 22125}},
        {0xFFFFFFFFu, {35, 29739, 3374, 11141}},
        {1700000000u, {28462, 1027, 22663, 25444}},
    };
    for (const auto& c : cases) {
        Runtime().srand(c.seed);
        EXPECT_EQ(Draw(4), c.values) << "seed " << c.seed;
    }
}

TEST(CrtRandTest, EachThreadHasItsOwnGeneratorStartingUnseeded)
{
    Runtime().srand(777u);
    std::vector<int> onThread;
    std::thread([&onThread] { onThread = Draw(2); }).join();
    EXPECT_EQ(onThread, (std::vector<int>{41, 18467}));
    EXPECT_EQ(Draw(2), (std::vector<int>{0x0A0F, 0x0D3F}));
}

unsigned hookedSeed = 0;
unsigned ReplayFirstSeed(unsigned seed)
{
    hookedSeed = seed;
    return 1u;
}

TEST(CrtRandTest, TheSeedHookSeesAndReplacesTheSeed)
{
    platform::crt::SetSeedHook(ReplayFirstSeed);
    Runtime().srand(12345u);
    const std::vector<int> hooked = Draw(2);
    platform::crt::SetSeedHook(nullptr);
    EXPECT_EQ(hookedSeed, 12345u);
    EXPECT_EQ(hooked, (std::vector<int>{41, 18467}));

    Runtime().srand(12345u);
    EXPECT_EQ(Draw(2), (std::vector<int>{7584, 19164}));
}

// Each argument is one where glibc's own function gives another result.
TEST(CrtMathsTest, ResultsOfTheWindowsRuntime)
{
    const struct {
        const char* name;
        float (*function)(float);
        uint32_t argument;
        uint32_t result;
    } cases[] = {
        {"cos", Runtime().cos, 0x408EFA3Du, 0xBE77B969u},
        {"sin", Runtime().sin, 0x3F370C92u, 0x3F27D84Du},
        {"sin beyond 2^63, reduced by the x87's 2 pi in 24-bit precision", Runtime().sin, 0x5F000000u, 0x3E1FEFB8u},
        {"cos of infinity, a positive NaN", Runtime().cos, 0x7F800000u, 0x7FC00000u},
        {"tan", Runtime().tan, 0x3F5F23D5u, 0x3F983A43u},
    };
    for (const auto& c : cases) {
        errno = 0;
        EXPECT_EQ(Bits(c.function(Float(c.argument))), c.result) << c.name << " " << std::hex << c.argument;
        EXPECT_EQ(errno, std::isinf(Float(c.argument)) ? EDOM : 0) << c.name;
    }

    float sine = 0.0f, cosine = 0.0f;
    Runtime().cSincosf(Float(0x408EFA3Du), &sine, &cosine);
    EXPECT_EQ(Bits(sine), 0xBF78655Cu);
    EXPECT_EQ(Bits(cosine), 0xBE77B969u);
    sine = cosine = 0.0f;
    crttest::SinCosAsTheGame(Float(0x408EFA3Du), &sine, &cosine);
    EXPECT_EQ(Bits(sine), 0xBF78655Cu);
    EXPECT_EQ(Bits(cosine), 0xBE77B969u);
    // Our D3DX's rotation takes its sine and cosine from them too.
    D3DXMATRIX rotation;
    D3DXMatrixRotationY(&rotation, Float(0x408EFA3Du));
    EXPECT_EQ(Bits(rotation._11), 0xBE77B969u);

    // As the enemy aims: dx = -68.6, dz = 53.9.
    EXPECT_EQ(Bits(Runtime().atan2(Float(0xC2893333u), Float(0x4257999Au))), 0xBFECF457E3831ABCull);
}

// The program's functions are ours, not the C library's: the linker took the
// definitions of platform/common/crt although the C library defines the same names.
// The program does not export them, so the shared libraries it loads keep
// the C library's.
TEST(CrtLinkTest, TheProgramsFunctionsAreOursAndTheLibrariesKeepTheCLibrarys)
{
    void* libc = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    void* libm = dlopen("libm.so.6", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    ASSERT_NE(libm, nullptr);
    const auto& r = Runtime();
    const struct {
        const char* name;
        void* library;
        void* ours;
    } cases[] = {
        {"srand", libc, reinterpret_cast<void*>(r.cSrand)},     {"rand", libc, reinterpret_cast<void*>(r.cRand)},
        {"sinf", libm, reinterpret_cast<void*>(r.cSinf)},       {"cosf", libm, reinterpret_cast<void*>(r.cCosf)},
        {"sincosf", libm, reinterpret_cast<void*>(r.cSincosf)}, {"tanf", libm, reinterpret_cast<void*>(r.cTanf)},
        {"atan2", libm, reinterpret_cast<void*>(r.cAtan2)},
    };
    for (const auto& c : cases) {
        void* theirs = dlsym(c.library, c.name);
        ASSERT_NE(theirs, nullptr) << c.name;
        EXPECT_NE(c.ours, theirs) << c.name;
        // (Under AddressSanitizer, sincosf is found as its interceptor.)
        EXPECT_NE(dlsym(RTLD_DEFAULT, c.name), c.ours) << c.name;
    }
    dlclose(libm);
    dlclose(libc);
}

}  // namespace
