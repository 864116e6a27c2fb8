#include "sdl/sdl_test_pad.h"

#include "files/regular_file.h"
#include "settings/registry.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t kLongestLine = 128;

struct TestPad {
    int fd = -1;
    std::string pending;
    SDL_Joystick* joystick = nullptr;
};

TestPad& Pad()
{
    static TestPad pad;
    return pad;
}

void Warn(const std::string& what)
{
    std::fprintf(stderr, "dinput8: VALDRUNE_TEST_PAD: %s\n", what.c_str());
}

void Plug()
{
    TestPad& pad = Pad();
    if (!pad.joystick && !(pad.joystick = platform::sdl::AttachVirtualController("3DValdrune test controller")))
        Warn(std::string("no virtual controller: ") + SDL_GetError());
}

void Unplug()
{
    TestPad& pad = Pad();
    platform::sdl::DetachVirtualController(pad.joystick);
    pad.joystick = nullptr;
}

// A whole number from `low` to `high`, nothing else.
bool ParseValue(const std::string& text, long low, long high, long& out)
{
    if (text.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high)
        return false;
    out = value;
    return true;
}

void Apply(const std::string& line)
{
    TestPad& pad = Pad();
    if (line.empty())
        return;
    if (line == "plug") {
        Plug();
        return;
    }
    if (line == "unplug") {
        Unplug();
        return;
    }
    const size_t space = line.find(' ');
    const std::string name = line.substr(0, space);
    const std::string text = space == std::string::npos ? std::string() : line.substr(space + 1);
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
    long value = 0;
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    if (axis != SDL_CONTROLLER_AXIS_INVALID && ParseValue(text, trigger ? 0 : -32768, 32767, value)) {
        if (pad.joystick)
            platform::sdl::SetVirtualAxis(pad.joystick, axis, static_cast<int>(value));
    } else if (button != SDL_CONTROLLER_BUTTON_INVALID && ParseValue(text, 0, 1, value)) {
        if (pad.joystick)
            SDL_JoystickSetVirtualButton(pad.joystick, button, static_cast<Uint8>(value));
    } else {
        Warn("ignored line \"" + line + "\"");
    }
}

}  // namespace

namespace platform::sdl {

SDL_Joystick* AttachVirtualController(const char* name)
{
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    // A virtual controller of this type gets the mapping of its axes and
    // buttons in SDL's own order.
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0)
        return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        SDL_JoystickDetachVirtual(index);
        return nullptr;
    }
    SetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    SetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    return joystick;
}

void DetachVirtualController(SDL_Joystick* joystick)
{
    if (!joystick)
        return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    SDL_JoystickClose(joystick);
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void SetVirtualAxis(SDL_Joystick* joystick, SDL_GameControllerAxis axis, int value)
{
    // SDL maps a trigger from the whole range of the virtual axis.
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    if (trigger && value < 32767)
        value = 2 * value - 32768;
    SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value));
}

void StartTestController()
{
    const char* path = settings::ReadFileName(settings::kTestPad);
    TestPad& pad = Pad();
    if (!path || pad.fd >= 0)
        return;
    // Never blocks: a FIFO without a writer yet opens at once.
    pad.fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pad.fd < 0) {
        Warn(files::PrintableName(path) + ": " + std::strerror(errno));
        return;
    }
    Plug();
}

void PollTestController()
{
    TestPad& pad = Pad();
    if (pad.fd < 0)
        return;
    char buffer[512];
    ssize_t got;
    while ((got = read(pad.fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != '\n') {
                // An overlong line is cut short and then ignored as unknown.
                if (pad.pending.size() < kLongestLine)
                    pad.pending += buffer[i];
                continue;
            }
            Apply(pad.pending);
            pad.pending.clear();
        }
    }
}

}  // namespace platform::sdl
