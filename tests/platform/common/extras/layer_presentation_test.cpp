// The presentation settings through the layer, around the recording device:
// this executable sets the environment before its first device, so it runs
// on its own. The vertical-sync override reaches the inner CreateDevice and
// Reset while the caller's own interval is given back, Present holds frames
// to the limit, and only the frames the inner device showed are counted in
// the statistics line printed at exit.
#include "extras/layer.h"
#include "present_parameters.h"
#include "program_command.h"
#include "recording_device/recording_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

class LayerPresentation : public ::testing::Test {
protected:
    void SetUp() override
    {
        direct3d_ = platform::extras::WrapDirect3D(&innerDirect3D_);
        ASSERT_NE(direct3d_, nullptr);
    }
    void TearDown() override
    {
        if (device_)
            device_->Release();
        direct3d_->Release();
    }
    // Creates the device through the layer, asking for `interval`.
    void Create(UINT interval)
    {
        D3DPRESENT_PARAMETERS p = SmallWindowedParams(interval);
        ASSERT_EQ(
            direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_),
            D3D_OK);
        EXPECT_EQ(p.PresentationInterval, interval) << "the caller's own interval stays";
        EXPECT_EQ(p.BackBufferCount, 1u) << "what the inner object filled in reaches the caller";
    }

    testsupport::RecordingDevice innerDevice_;
    testsupport::RecordingDirect3D innerDirect3D_{[this] {
        innerDevice_.AddRef();
        return &innerDevice_;
    }};
    IDirect3D9* direct3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

// VALDRUNE_VSYNC=1: the inner device always gets interval one.
TEST_F(LayerPresentation, VsyncOverrideReachesTheInnerCreationAndReset)
{
    Create(D3DPRESENT_INTERVAL_IMMEDIATE);
    ASSERT_EQ(innerDirect3D_.Creations().size(), 1u);
    EXPECT_EQ(innerDirect3D_.Creations()[0].parameters.PresentationInterval, UINT(D3DPRESENT_INTERVAL_ONE));
    for (UINT asked : {UINT(D3DPRESENT_INTERVAL_IMMEDIATE), UINT(D3DPRESENT_INTERVAL_DEFAULT)}) {
        D3DPRESENT_PARAMETERS p = SmallWindowedParams(asked);
        EXPECT_EQ(device_->Reset(&p), D3D_OK);
        EXPECT_EQ(p.PresentationInterval, asked);
        EXPECT_EQ(p.BackBufferCount, 1u);
    }
    const std::vector<testsupport::Call> resets = innerDevice_.CallsNamed("Reset");
    ASSERT_EQ(resets.size(), 2u);
    for (const testsupport::Call& reset : resets) {
        ASSERT_EQ(reset.args.size(), 3u);
        EXPECT_EQ(reset.args[2], double(D3DPRESENT_INTERVAL_ONE));
    }
}

// Twenty intervals at a limit of 100 take at least 0.2 s however loaded the
// machine is: a late frame never lets the next ones through early.
TEST_F(LayerPresentation, PresentHoldsFramesToTheLimit)
{
    Create(D3DPRESENT_INTERVAL_IMMEDIATE);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i <= 20; ++i) ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(199));
    EXPECT_EQ(innerDevice_.Count("Present"), 21u);
}

// Eleven Presents of which the inner device refused three: eight frames
// shown, seven intervals between them.
TEST_F(LayerPresentation, StatisticsCountTheFramesTheInnerDeviceShowed)
{
    auto run = [this] {
        Create(D3DPRESENT_INTERVAL_IMMEDIATE);
        innerDevice_.Fail("Present", D3DERR_DEVICELOST, 3);
        for (int i = 0; i <= 10; ++i) device_->Present(nullptr, nullptr, nullptr, nullptr);
        // The line waits for the end of the process, not of the device.
        device_->Release();
        device_ = nullptr;
        direct3d_->Release();
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0),
                "^frames: 7 in 0\\.[0-9][0-9] s, mean [0-9]+\\.[0-9] fps, 1% low [0-9]+\\.[0-9] fps, "
                "worst [0-9]+\\.[0-9] ms\n$");
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the first device, which reads them.
    setenv("VALDRUNE_MAX_FPS", "100", 1);
    setenv("VALDRUNE_VSYNC", "1", 1);
    setenv("VALDRUNE_FRAME_STATS", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // A death test's process starts afresh, with no frame counted yet.
    testsupport::UseThreadsafeDeathTests();
    return RUN_ALL_TESTS();
}
