// The real App's device creation when the first attempts fail: it falls back
// from hardware to software vertex processing, then to the reference device,
// each time with the same present parameters. A program of its own, since the
// App registers its window class once per process.
#include "app/app.h"

#include "app/startup_failure.h"
#include "game_device_creation.h"
#include "headless_window.h"
#include "hooked_direct3d.h"
#include "win32/window_registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

TEST(AppDeviceFallbackTest, TriesHardwareThenSoftwareVertexProcessingThenTheReferenceDevice)
{
    if (!headless::VideoAvailable())
        GTEST_SKIP() << "no SDL video driver can make an OpenGL window here";

    apploop::Device().SetRecording(false);
    apploop::FailNextDeviceCreations(2);
    // One frame is enough: the hook ends the loop at its Present.
    HWND window = nullptr;
    int frames = 0;
    apploop::SetHook([&](const char* method) {
        if (std::strcmp(method, "Present") != 0 || frames++ > 0)
            return;
        const auto handles = platform::win32::WindowRegistry::Instance().Handles();
        if (handles.size() == 1)
            window = handles[0];
        PostQuitMessage(0);
    });

    int exitCode = -1;
    {
        App app;
        char commandLine[] = "";
        exitCode = app.Run(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWNORMAL);
    }
    apploop::SetHook(nullptr);

    ASSERT_EQ(GetStartupFailure(), "") << "the game could not start over the recording device";
    EXPECT_EQ(exitCode, 0);
    EXPECT_GE(frames, 1);
    ASSERT_NE(window, nullptr);

    const struct {
        D3DDEVTYPE type;
        DWORD behaviour;
    } kAttempts[] = {
        {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
        {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
    };
    const auto& creations = apploop::DeviceCreations();
    ASSERT_EQ(creations.size(), std::size(kAttempts));
    for (size_t i = 0; i < creations.size(); ++i) {
        EXPECT_TRUE(apploop::IsGameDeviceCreation(creations[i], kAttempts[i].type, kAttempts[i].behaviour, window))
            << "attempt " << i + 1;
    }
}

}  // namespace
