// The vertical-sync setting as our device meets it behind the platform's
// layer, as Direct3DCreate9 hands it out: this executable sets the
// environment before its first device, so it runs on its own. The override
// reaches the renderer at creation and reset. (The layer's own tests,
// tests/platform/common/extras, hold Present to the limit and count frames.)
#include "d3d9/device.h"
#include "extras/layer.h"

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Accepts everything and remembers the presentation intervals it was given.
class IntervalSpy final : public platform::d3d9::Renderer {
public:
    explicit IntervalSpy(std::vector<UINT>& intervals) : intervals_(intervals) {}
    HRESULT CreateBackBuffer(UINT, UINT, D3DFORMAT, bool) override { return D3D_OK; }
    void SetPresentationInterval(UINT interval) override { intervals_.push_back(interval); }
    void Clear(platform::d3d9::DeviceState&, const D3DRECT*, DWORD, DWORD, D3DCOLOR, float) override {}
    void Draw(platform::d3d9::DeviceState& state, const platform::d3d9::DrawRequest&) override { state.dirty = 0; }
    HRESULT Present(const RECT*, const RECT*) override { return D3D_OK; }
    bool ClientSize(UINT&, UINT&) const override { return false; }
    UINT MaxTextureSize() const override { return 8192; }
    void CreateTexture(platform::d3d9::Texture&) override {}
    void UploadTextureLevel(platform::d3d9::Texture&, UINT) override {}
    void DestroyTexture(platform::d3d9::Texture&) override {}
    bool ReadBackBuffer(std::vector<uint32_t>&, UINT&, UINT&) override { return false; }

private:
    std::vector<UINT>& intervals_;
};

D3DPRESENT_PARAMETERS Params()
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 64;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

// A Direct3D whose devices are ours over the spy.
class SpyDirect3D final : public platform::com::Object<IDirect3D9> {
public:
    explicit SpyDirect3D(std::vector<UINT>& intervals) : intervals_(intervals) {}
    UINT STDMETHODCALLTYPE GetAdapterCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE type, HWND, DWORD, D3DPRESENT_PARAMETERS* params,
                                           IDirect3DDevice9** out) override
    {
        platform::d3d9::Device* device = nullptr;
        const HRESULT hr =
            platform::d3d9::Device::Create(this, type, std::make_unique<IntervalSpy>(intervals_), *params, &device);
        *out = device;
        return hr;
    }

private:
    bool Implements(REFIID) override { return false; }

    std::vector<UINT>& intervals_;
};

class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d3d_ = platform::extras::WrapDirect3D(new SpyDirect3D(intervals_));
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS p = Params();
        ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                     &p, &device_),
                  D3D_OK);
        EXPECT_EQ(p.PresentationInterval, UINT(D3DPRESENT_INTERVAL_IMMEDIATE)) << "the program's parameters stay";
    }
    void TearDown() override
    {
        if (device_) {
            EXPECT_EQ(device_->Release(), 0u);
        }
        if (d3d_) {
            EXPECT_EQ(d3d_->Release(), 0u);
        }
    }

    std::vector<UINT> intervals_;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

TEST_F(PresentationTest, VsyncOverrideReachesTheRenderer)
{
    D3DPRESENT_PARAMETERS p = Params();
    ASSERT_EQ(device_->Reset(&p), D3D_OK);
    EXPECT_EQ(p.PresentationInterval, UINT(D3DPRESENT_INTERVAL_IMMEDIATE)) << "the program's parameters stay";
    EXPECT_EQ(intervals_, (std::vector<UINT>{D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_ONE}));
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the first device, which reads it.
    setenv("VALDRUNE_VSYNC", "1", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
