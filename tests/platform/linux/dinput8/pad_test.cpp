#include "dinput8/pad.h"
#include "device_fixture.h"
#include "sdl/sdl_test_pad.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using platform::dinput8::AddPadKeys;
using platform::dinput8::CurrentPadSettings;
using platform::dinput8::PadReading;
using platform::dinput8::PadSettings;
using platform::dinput8::PadTurn;

TEST(PadSettingsTest, ValidValuesAreTakenAndInvalidOnesWarnOnceAndKeepTheDefault)
{
    struct Case {
        const char* name;
        const char* value;
        bool enabled;
        unsigned turn;
        unsigned deadZone;
        bool warns;
    } const cases[] = {
        {"VALDRUNE_PAD", nullptr, true, 25, 25, false},
        {"VALDRUNE_PAD", "", true, 25, 25, false},
        {"VALDRUNE_PAD", "0", false, 25, 25, false},
        {"VALDRUNE_PAD", "1", true, 25, 25, false},
        {"VALDRUNE_PAD", "off", true, 25, 25, true},
        {"VALDRUNE_PAD", "00", true, 25, 25, true},
        {"VALDRUNE_PAD_TURN", "0", true, 0, 25, false},
        {"VALDRUNE_PAD_TURN", "60", true, 60, 25, false},
        {"VALDRUNE_PAD_TURN", "1000", true, 1000, 25, false},
        {"VALDRUNE_PAD_TURN", "1001", true, 25, 25, true},
        {"VALDRUNE_PAD_TURN", "-5", true, 25, 25, true},
        {"VALDRUNE_PAD_TURN", "2.5", true, 25, 25, true},
        {"VALDRUNE_PAD_TURN", "99999999999999999999", true, 25, 25, true},
        {"VALDRUNE_PAD_DEADZONE", "0", true, 25, 0, false},
        {"VALDRUNE_PAD_DEADZONE", "90", true, 25, 90, false},
        {"VALDRUNE_PAD_DEADZONE", "91", true, 25, 25, true},
        {"VALDRUNE_PAD_DEADZONE", " 10", true, 25, 25, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> warnings;
        const PadSettings settings = platform::dinput8::ParsePadSettings(
            [&](const char* name) { return std::string(name) == c.name ? c.value : nullptr; }, warnings);
        const std::string label = std::string(c.name) + "=" + (c.value ? c.value : "(unset)");
        EXPECT_EQ(settings.enabled, c.enabled) << label;
        EXPECT_EQ(settings.turn, c.turn) << label;
        EXPECT_EQ(settings.deadZone, c.deadZone) << label;
        ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u) << label;
        if (c.warns) {
            EXPECT_EQ(warnings[0].rfind(std::string(c.name) + "=\"", 0), 0u) << warnings[0];
        }
    }
}

// The DirectInput key codes the readings hold, in code order.
std::vector<int> HeldKeys(const std::vector<PadReading>& pads, unsigned deadZone)
{
    PadSettings settings;
    settings.deadZone = deadZone;
    std::array<BYTE, 256> keys{};
    AddPadKeys(pads, settings, keys);
    std::vector<int> held;
    for (int code = 0; code < 256; ++code) {
        if (keys[code] == 0x80)
            held.push_back(code);
        else
            EXPECT_EQ(keys[code], 0) << code;
    }
    return held;
}

PadReading Reading(int leftX, int leftY, int rightTrigger = 0, bool south = false, bool back = false)
{
    PadReading pad;
    pad.leftX = leftX;
    pad.leftY = leftY;
    pad.rightTrigger = rightTrigger;
    pad.south = south;
    pad.back = back;
    return pad;
}

TEST(PadFoldTest, SticksTriggerAndButtonsHoldKeysBeyondTheDeadZone)
{
    // A 25 percent dead zone ends at 8191 of 32767.
    struct Case {
        PadReading pad;
        unsigned deadZone;
        std::vector<int> keys;
    } const cases[] = {
        {Reading(0, 0), 25, {}},
        {Reading(0, -8191), 25, {}},
        {Reading(0, -8192), 25, {DIK_W}},
        {Reading(0, 8191), 25, {}},
        {Reading(0, 8192), 25, {DIK_S}},
        {Reading(0, -32768), 25, {DIK_W}},
        {Reading(-8191, 0), 25, {}},
        {Reading(-8192, 0), 25, {DIK_A}},
        {Reading(8192, 0), 25, {DIK_D}},
        {Reading(32767, -32768), 25, {DIK_W, DIK_D}},
        {Reading(-32768, 32767), 25, {DIK_A, DIK_S}},
        {Reading(0, 0, 8191), 25, {}},
        {Reading(0, 0, 8192), 25, {DIK_SPACE}},
        {Reading(0, 0, 0, true), 25, {DIK_SPACE}},
        {Reading(0, 0, 32767, true), 25, {DIK_SPACE}},
        {Reading(0, 0, 0, false, true), 25, {DIK_ESCAPE}},
        {Reading(0, -1), 0, {DIK_W}},
        {Reading(1, 0), 0, {DIK_D}},
        {Reading(0, 0, 1), 0, {DIK_SPACE}},
        // 90 percent: 29490.
        {Reading(-29490, 29490, 29490), 90, {}},
        {Reading(-29491, 29491, 29491), 90, {DIK_A, DIK_S, DIK_SPACE}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeldKeys({c.pad}, c.deadZone), c.keys)
            << "left " << c.pad.leftX << "," << c.pad.leftY << " trigger " << c.pad.rightTrigger << " south "
            << c.pad.south << " back " << c.pad.back << " dead zone " << c.deadZone;
    }
    // Two controllers hold what either holds.
    EXPECT_EQ(HeldKeys({Reading(0, -32768), Reading(32767, 0, 0, true)}, 25),
              (std::vector<int>{DIK_W, DIK_D, DIK_SPACE}));
}

TEST(PadFoldTest, RightStickTurnsInProportionBeyondTheDeadZone)
{
    struct Case {
        std::vector<int> rightX;
        unsigned turn;
        unsigned deadZone;
        LONG motion;
    } const cases[] = {
        {{0}, 40, 25, 0},
        {{8191}, 40, 25, 0},
        {{-8191}, 40, 25, 0},
        // Half way between the dead zone's edge and the end.
        {{8191 + 12288}, 40, 25, 20},
        {{-(8191 + 12288)}, 40, 25, -20},
        {{32767}, 40, 25, 40},
        {{-32767}, 40, 25, -40},
        {{-32768}, 40, 25, -40},
        {{16384}, 100, 0, 50},
        {{32767}, 0, 25, 0},
        {{32767}, 1000, 90, 1000},
        // Two controllers add up, to at most the turning speed.
        {{32767, 32767}, 40, 25, 40},
        {{8191 + 12288, 8191 + 12288}, 40, 25, 40},
        {{32767, -32768}, 40, 25, 0},
        {{}, 40, 25, 0},
    };
    for (const Case& c : cases) {
        std::vector<PadReading> pads;
        for (int x : c.rightX) {
            PadReading pad;
            pad.rightX = x;
            pads.push_back(pad);
        }
        PadSettings settings;
        settings.turn = c.turn;
        settings.deadZone = c.deadZone;
        EXPECT_EQ(PadTurn(pads, settings), c.motion)
            << (c.rightX.empty() ? 0 : c.rightX[0]) << " turn " << c.turn << " dead zone " << c.deadZone;
    }
}

// A controller plugged in and out as the test says.
class VirtualPad {
public:
    ~VirtualPad() { Unplug(); }

    bool Plug() { return (joystick_ = platform::sdl::AttachVirtualController("virtual test controller")) != nullptr; }
    void Unplug()
    {
        platform::sdl::DetachVirtualController(joystick_);
        joystick_ = nullptr;
    }
    void Axis(SDL_GameControllerAxis axis, int value) { platform::sdl::SetVirtualAxis(joystick_, axis, value); }
    void Button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }

private:
    SDL_Joystick* joystick_ = nullptr;
};

class PadTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!CurrentPadSettings().enabled)
            GTEST_SKIP() << "VALDRUNE_PAD=0 in the environment";
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_GAMECONTROLLER)) << "the platform did not start game controllers";
        ASSERT_TRUE(pad.Plug()) << SDL_GetError();
        ASSERT_EQ(keyboard->Acquire(), DI_OK);
        ASSERT_EQ(mouse->Acquire(), DI_OK);
    }
    void TearDown() override
    {
        pad.Unplug();
        DeviceTest::TearDown();
    }

    std::vector<int> Keys()
    {
        BYTE keys[256];
        EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
        std::vector<int> held;
        for (int code = 0; code < 256; ++code) {
            if (keys[code])
                held.push_back(code);
        }
        return held;
    }
    LONG MouseX()
    {
        DIMOUSESTATE2 state{};
        EXPECT_EQ(ReadMouse(state), DI_OK);
        return state.lX;
    }
    // The Escape key messages waiting, as 'D' (down) and 'U' (up).
    static std::string EscapeMessages()
    {
        std::string seen;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.wParam == VK_ESCAPE && (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP))
                seen += msg.message == WM_KEYDOWN ? 'D' : 'U';
        }
        return seen;
    }

    VirtualPad pad;
};

using Held = std::vector<int>;

TEST_F(PadTest, SticksTriggerAndButtonsReachTheKeyboardAndMouse)
{
    EXPECT_EQ(Keys(), Held{});
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    EXPECT_EQ(Keys(), (Held{DIK_W, DIK_A}));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_EQ(Keys(), (Held{DIK_S, DIK_D, DIK_SPACE}));
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(Keys(), Held{DIK_SPACE});
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    // Other buttons and the left trigger hold nothing.
    pad.Button(SDL_CONTROLLER_BUTTON_B, true);
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_EQ(Keys(), Held{});
    EscapeMessages();

    // Back holds Escape and sends its key messages, as the keyboard's would.
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(Keys(), Held{DIK_ESCAPE});
    EXPECT_EQ(EscapeMessages(), "D");
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
    EXPECT_EQ(Keys(), Held{});
    EXPECT_EQ(EscapeMessages(), "U");

    // The right stick moves the mouse by the same amount at every read while
    // it is held, and adds to the mouse's own motion.
    const LONG turn = static_cast<LONG>(CurrentPadSettings().turn);
    EXPECT_EQ(MouseX(), 0);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_EQ(MouseX(), turn);
    EXPECT_EQ(MouseX(), turn);
    headless::PushMotion(window, 7, 0);
    EXPECT_EQ(MouseX(), turn + 7);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, -32768);
    EXPECT_EQ(MouseX(), -turn);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    EXPECT_EQ(MouseX(), 0);
    // The right stick's y and the left stick do not move the mouse.
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    DIMOUSESTATE2 state{};
    ASSERT_EQ(ReadMouse(state), DI_OK);
    EXPECT_EQ(state.lX, 0);
    EXPECT_EQ(state.lY, 0);
}

TEST_F(PadTest, UnpluggingReleasesWhatItHeldAndAControllerIsFoundDuringPlay)
{
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    EXPECT_EQ(Keys(), (Held{DIK_ESCAPE, DIK_W, DIK_SPACE}));
    EXPECT_NE(MouseX(), 0);

    pad.Unplug();
    EXPECT_EQ(Keys(), Held{});
    EXPECT_EQ(MouseX(), 0);
    EXPECT_EQ(Keys(), Held{});

    // Another controller plugged in now is used at the next read.
    VirtualPad second;
    ASSERT_TRUE(second.Plug()) << SDL_GetError();
    second.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    EXPECT_EQ(Keys(), Held{DIK_S});
    second.Unplug();
    EXPECT_EQ(Keys(), Held{});
}

TEST_F(PadTest, KeysHeldOnBothSidesAreReleasedOnlyWhenBothLetGo)
{
    // Down on the keyboard and on the controller; up on the controller first.
    headless::PushKey(window, SDL_SCANCODE_W, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(Keys(), Held{DIK_W});
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    EXPECT_EQ(Keys(), Held{DIK_W});
    headless::PushKey(window, SDL_SCANCODE_W, false);
    EXPECT_EQ(Keys(), Held{});

    // Up on the keyboard first; the controller's key goes as soon as it lets go.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    headless::PushKey(window, SDL_SCANCODE_SPACE, true);
    headless::PushKey(window, SDL_SCANCODE_D, true);
    EXPECT_EQ(Keys(), (Held{DIK_D, DIK_SPACE}));
    headless::PushKey(window, SDL_SCANCODE_SPACE, false);
    EXPECT_EQ(Keys(), (Held{DIK_D, DIK_SPACE}));
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(Keys(), Held{DIK_D});
    headless::PushKey(window, SDL_SCANCODE_D, false);
    EXPECT_EQ(Keys(), Held{});
    headless::Discard();
}

TEST_F(PadTest, IgnoredWhileTheWindowIsBehind)
{
    // A keyboard of the background level still reads while the window is
    // behind; the controller does not count then.
    ASSERT_EQ(keyboard->Unacquire(), DI_OK);
    ASSERT_EQ(keyboard->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND), DI_OK);
    ASSERT_EQ(keyboard->Acquire(), DI_OK);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(Keys(), Held{DIK_W});

    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, true);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_EQ(Keys(), Held{});
    EXPECT_EQ(EscapeMessages(), "");
    // The foreground-level mouse is lost, as with the mouse's own motion.
    DIMOUSESTATE2 state{};
    EXPECT_EQ(ReadMouse(state), DIERR_INPUTLOST);

    // In front again, what the controller holds now counts; nothing of the
    // turning made meanwhile piles up.
    pad.Button(SDL_CONTROLLER_BUTTON_BACK, false);
    headless::PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Keys(), Held{DIK_W});
    ASSERT_EQ(mouse->Acquire(), DI_OK);
    EXPECT_EQ(MouseX(), static_cast<LONG>(CurrentPadSettings().turn));
    headless::Discard();
}

}  // namespace
