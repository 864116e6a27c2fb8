// The real App over the real Win32 and DirectInput layers on SDL's offscreen
// driver, with a recording device in place of Direct3D. A script on a second
// thread plays the window manager and the user through SDL's event queue.
#include "app/app.h"

#include "app/startup_failure.h"
#include "game_device_creation.h"
#include "headless_window.h"
#include "hooked_direct3d.h"
#include "win32/window_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Session {
    std::atomic<int> frames{0};
    // Frames that began while the window was minimised or hidden.
    std::atomic<int> framesWhileAway{0};
    std::atomic<Uint32> windowId{0};
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> finished{false};
};

void PushWindowEvent(Uint32 id, SDL_WindowEventID event)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = static_cast<Uint8>(event);
    SDL_PushEvent(&e);
}

void PushKey(Uint32 id, SDL_Scancode scancode, SDL_Keycode key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = id;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// Waits until `frames` reaches `count` or the session ends; false on timeout.
bool WaitForFrames(const Session& session, int count)
{
    const auto deadline = Clock::now() + milliseconds(5000);
    while (session.frames < count) {
        if (session.finished || Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(milliseconds(2));
    }
    return true;
}

// Frames counted over a quiet spell once the events pushed so far are surely
// handled (the loop spins without waiting).
int FramesDuringPause(const Session& session)
{
    std::this_thread::sleep_for(milliseconds(100));
    const int before = session.frames;
    std::this_thread::sleep_for(milliseconds(200));
    return session.frames - before;
}

TEST(AppLoopTest, FramesStopWhileMinimisedOrHiddenAndEscapeEndsWithZero)
{
    if (!headless::VideoAvailable())
        GTEST_SKIP() << "no SDL video driver can make an OpenGL window here";

    // The loop runs frames back to back: count the calls, keep none.
    apploop::Device().SetRecording(false);
    Session session;
    apploop::SetHook([&session](const char* method) {
        // A frame begins with Clear; the loop has just read the placement.
        if (std::strcmp(method, "Clear") != 0)
            return;
        const auto handles = platform::win32::WindowRegistry::Instance().Handles();
        if (handles.size() != 1)
            return;
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(handles[0], &placement);
        if (placement.showCmd == SW_HIDE || placement.showCmd == SW_SHOWMINIMIZED)
            ++session.framesWhileAway;
        session.window = handles[0];
        session.windowId = SDL_GetWindowID(platform::sdl::WindowFromHandle(handles[0]));
        ++session.frames;
    });

    bool started = false;
    int framesMinimised = -1;
    bool resumedAfterRestore = false;
    int framesHidden = -1;
    bool resumedAfterShow = false;
    int framesAtLastMinimise = -1;
    bool endedByEscape = false;
    std::thread script([&] {
        started = WaitForFrames(session, 5);
        const Uint32 id = session.windowId;
        if (started) {
            PushWindowEvent(id, SDL_WINDOWEVENT_MINIMIZED);
            framesMinimised = FramesDuringPause(session);
            PushWindowEvent(id, SDL_WINDOWEVENT_RESTORED);
            resumedAfterRestore = WaitForFrames(session, session.frames + 5);

            PushWindowEvent(id, SDL_WINDOWEVENT_HIDDEN);
            framesHidden = FramesDuringPause(session);
            PushWindowEvent(id, SDL_WINDOWEVENT_SHOWN);
            resumedAfterShow = WaitForFrames(session, session.frames + 5);

            // Escape while minimised: messages are still handled.
            PushWindowEvent(id, SDL_WINDOWEVENT_MINIMIZED);
            std::this_thread::sleep_for(milliseconds(100));
            framesAtLastMinimise = session.frames;
            PushKey(id, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true);
            PushKey(id, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, false);
        }
        const auto deadline = Clock::now() + milliseconds(3000);
        while (!session.finished && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(5));
        endedByEscape = session.finished;
        // Whatever went wrong, do not leave the loop running.
        if (!session.finished) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });

    int exitCode = -1;
    {
        App app;
        char commandLine[] = "";
        // The show command is ignored: the window opens in its normal state.
        exitCode = app.Run(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWMINIMIZED);
        session.finished = true;
    }
    script.join();
    apploop::SetHook(nullptr);

    ASSERT_EQ(GetStartupFailure(), "") << "the game could not start over the recording device";
    EXPECT_EQ(apploop::CreateCount(), 1);
    ASSERT_TRUE(started) << "no frames came";
    // The first attempt succeeds, so it is the only one.
    ASSERT_EQ(apploop::DeviceCreations().size(), 1u);
    ASSERT_NE(session.window.load(), nullptr);
    EXPECT_TRUE(apploop::IsGameDeviceCreation(apploop::DeviceCreations()[0], D3DDEVTYPE_HAL,
                                              D3DCREATE_HARDWARE_VERTEXPROCESSING, session.window));
    EXPECT_EQ(framesMinimised, 0);
    EXPECT_TRUE(resumedAfterRestore);
    EXPECT_EQ(framesHidden, 0);
    EXPECT_TRUE(resumedAfterShow);
    EXPECT_EQ(session.framesWhileAway, 0);
    EXPECT_TRUE(endedByEscape);
    EXPECT_EQ(session.frames, framesAtLastMinimise);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(apploop::Device().Count("Present"), static_cast<size_t>(session.frames.load()));
}

}  // namespace
