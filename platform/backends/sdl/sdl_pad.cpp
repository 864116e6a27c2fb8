// Implemented: every controller SDL's database knows, opened when it is
// plugged in and closed when it goes; the left stick, the right stick's x,
// the right trigger, the south button and Back. Not implemented: rumble,
// the other sticks and buttons.
#include "sdl/sdl_pad.h"

#include "dinput8/input_backend.h"
#include "dinput8/pad.h"
#include "sdl/sdl_test_pad.h"
#include "win32/window_registry.h"

#include <dinput.h>

#include <cstdio>
#include <map>

namespace {

// The open controllers by their joystick instance.
std::map<SDL_JoystickID, SDL_GameController*>& Controllers()
{
    static std::map<SDL_JoystickID, SDL_GameController*> controllers;
    return controllers;
}

void Open(int deviceIndex)
{
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        std::fprintf(stderr, "dinput8: a game controller was plugged in but cannot be opened: %s\n", SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // A controller already open (reported added once more) keeps one
    // reference: opening it again only took another.
    if (!Controllers().emplace(id, controller).second)
        SDL_GameControllerClose(controller);
}

void Close(SDL_JoystickID id)
{
    const auto found = Controllers().find(id);
    if (found == Controllers().end())
        return;
    SDL_GameControllerClose(found->second);
    Controllers().erase(found);
}

}  // namespace

namespace platform::sdl {

void StartControllers()
{
    if (!dinput8::CurrentPadSettings().enabled || SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        return;
    // Whether the controller counts while the window is behind is the input
    // devices' decision (the foreground level), so SDL keeps the state
    // current all the time.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "dinput8: no game controllers: %s\n", SDL_GetError());
        return;
    }
    StartTestController();
}

void TranslateControllerEvent(const SDL_Event& event)
{
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            Open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The game quits on Escape's key message, which Back sends to
            // the foreground window; in the background it goes nowhere.
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && Controllers().count(event.cbutton.which)) {
                win32::WindowRegistry::Instance().OnKey(nullptr, VK_ESCAPE, DIK_ESCAPE, false,
                                                        event.type == SDL_CONTROLLERBUTTONDOWN, false, false);
            }
            break;
        default:
            break;
    }
}

}  // namespace platform::sdl

namespace platform::dinput8 {

std::vector<PadReading> ReadPads()
{
    std::vector<PadReading> pads;
    for (const auto& entry : Controllers()) {
        SDL_GameController* controller = entry.second;
        if (!SDL_GameControllerGetAttached(controller))
            continue;
        PadReading pad;
        pad.leftX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
        pad.leftY = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
        pad.rightX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
        pad.rightTrigger = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        pad.south = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_A) != 0;
        pad.back = SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_BACK) != 0;
        pads.push_back(pad);
    }
    return pads;
}

}  // namespace platform::dinput8
