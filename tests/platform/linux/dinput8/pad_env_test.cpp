// The controller settings as the process meets them: this executable sets the
// environment before anything reads it, so it runs on its own. Controllers
// turned off, and two invalid values that each draw one warning, once, and
// keep their defaults.
#include "dinput8/input_backend.h"
#include "dinput8/pad.h"
#include "sdl/sdl_window.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using platform::dinput8::CurrentPadSettings;
using platform::dinput8::PadSettings;

int Count(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(PadEnvironmentTest, InvalidValuesWarnOnceAndKeepTheDefaultsAndZeroTurnsControllersOff)
{
    testing::internal::CaptureStderr();
    const PadSettings first = CurrentPadSettings();
    const PadSettings second = CurrentPadSettings();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first.enabled);
    EXPECT_EQ(first.turn, PadSettings::kDefaultTurn);
    EXPECT_EQ(first.deadZone, PadSettings::kDefaultDeadZone);
    EXPECT_EQ(second.turn, first.turn);
    EXPECT_EQ(Count(printed, "\n"), 2) << printed;
    EXPECT_EQ(Count(printed, "dinput8: VALDRUNE_PAD_TURN=\"fast\" "), 1) << printed;
    EXPECT_EQ(Count(printed, "dinput8: VALDRUNE_PAD_DEADZONE=\"200\" "), 1) << printed;

    // With controllers off, starting the video does not start SDL's
    // controllers, and none are read.
    if (!platform::sdl::EnsureVideo())
        GTEST_SKIP() << "no SDL video driver here: " << SDL_GetError();
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_GAMECONTROLLER));
    EXPECT_TRUE(platform::dinput8::ReadPads().empty());
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("VALDRUNE_PAD", "0", 1);
    setenv("VALDRUNE_PAD_TURN", "fast", 1);
    setenv("VALDRUNE_PAD_DEADZONE", "200", 1);
    return RUN_ALL_TESTS();
}
