// The layer's stand-ins over fakes of the system's Direct3D object and
// device: calls and results passed on, the vertical-sync setting (set by this
// program's main before the first device) at creation and reset with the
// caller's own interval kept, and COM identity and references.
#include "windows/forward_direct3d9.h"

#include "interfaces/direct3d9_methods.h"

#include "fake_com.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr HRESULT kFakeResult = MAKE_HRESULT(0, 0x777, 1);

class FakeDeviceBase : public Fake<IDirect3DDevice9> {
public:
    VALDRUNE_IDIRECT3DDEVICE9_METHODS(VALDRUNE_FAKE, VALDRUNE_FAKE)
};

class FakeDevice final : public FakeDeviceBase {
public:
    std::vector<UINT> intervals;  // given to Reset
    DWORD state = 0, value = 0;

    HRESULT STDMETHODCALLTYPE Reset(D3DPRESENT_PARAMETERS* params) override
    {
        intervals.push_back(params->PresentationInterval);
        params->BackBufferWidth = 320;
        return D3D_OK;
    }
    HRESULT STDMETHODCALLTYPE Present(const RECT*, const RECT*, HWND, const RGNDATA*) override
    {
        calls.push_back("Present");
        return kFakeResult;
    }
    HRESULT STDMETHODCALLTYPE SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override
    {
        state = s;
        value = v;
        return kFakeResult;
    }
    UINT STDMETHODCALLTYPE GetAvailableTextureMem() override { return 12345; }
};

class FakeDirect3DBase : public Fake<IDirect3D9> {
public:
    VALDRUNE_IDIRECT3D9_METHODS(VALDRUNE_FAKE, VALDRUNE_FAKE)
};

class FakeDirect3D final : public FakeDirect3DBase {
public:
    FakeDevice device;
    HRESULT createResult = D3D_OK;
    std::vector<UINT> intervals;  // given to CreateDevice

    HRESULT STDMETHODCALLTYPE CreateDevice(UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS* params,
                                           IDirect3DDevice9** out) override
    {
        intervals.push_back(params->PresentationInterval);
        if (FAILED(createResult)) {
            *out = nullptr;
            return createResult;
        }
        params->BackBufferWidth = 640;
        *out = &device;
        return D3D_OK;
    }
    UINT STDMETHODCALLTYPE GetAdapterCount() override { return 3; }
};

#undef VALDRUNE_FAKE

D3DPRESENT_PARAMETERS Params(UINT interval)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.PresentationInterval = interval;
    return p;
}

class ForwardDirect3D9 : public ::testing::Test {
protected:
    void SetUp() override
    {
        direct3d_ = platform::windows::WrapDirect3D(&fake_);
        ASSERT_NE(direct3d_, nullptr);
    }
    // Creates the device through the stand-in.
    IDirect3DDevice9* Create(UINT interval = D3DPRESENT_INTERVAL_IMMEDIATE)
    {
        D3DPRESENT_PARAMETERS p = Params(interval);
        IDirect3DDevice9* device = nullptr;
        EXPECT_EQ(direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device), D3D_OK);
        EXPECT_EQ(p.PresentationInterval, interval) << "the caller's own interval stays";
        EXPECT_EQ(p.BackBufferWidth, 640u) << "what the system filled in reaches the caller";
        return device;
    }

    FakeDirect3D fake_;
    IDirect3D9* direct3d_ = nullptr;
};

TEST_F(ForwardDirect3D9, CallsAndResultsArePassedOn)
{
    EXPECT_EQ(direct3d_->GetAdapterCount(), 3u);
    D3DCAPS9 caps{};
    EXPECT_EQ(direct3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(fake_.calls, (std::vector<std::string>{"GetDeviceCaps"}));

    IDirect3DDevice9* device = Create();
    ASSERT_NE(device, nullptr);
    EXPECT_NE(device, static_cast<IDirect3DDevice9*>(&fake_.device)) << "the program gets the stand-in";
    EXPECT_EQ(device->SetRenderState(D3DRS_LIGHTING, 7), kFakeResult);
    EXPECT_EQ(fake_.device.state, DWORD(D3DRS_LIGHTING));
    EXPECT_EQ(fake_.device.value, 7u);
    EXPECT_EQ(device->GetAvailableTextureMem(), 12345u);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    device->SetCursorPosition(1, 2, 0);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), kFakeResult);
    EXPECT_EQ(fake_.device.calls,
              (std::vector<std::string>{"BeginScene", "DrawPrimitive", "SetCursorPosition", "Present"}));
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(direct3d_->Release(), 0u);
}

// VALDRUNE_VSYNC=1: the system's device always gets interval one.
TEST_F(ForwardDirect3D9, VsyncSettingReachesCreationAndReset)
{
    IDirect3DDevice9* device = Create(D3DPRESENT_INTERVAL_IMMEDIATE);
    ASSERT_NE(device, nullptr);
    for (UINT asked : {UINT(D3DPRESENT_INTERVAL_IMMEDIATE), UINT(D3DPRESENT_INTERVAL_DEFAULT)}) {
        D3DPRESENT_PARAMETERS p = Params(asked);
        EXPECT_EQ(device->Reset(&p), D3D_OK);
        EXPECT_EQ(p.PresentationInterval, asked);
        EXPECT_EQ(p.BackBufferWidth, 320u);
    }
    EXPECT_EQ(fake_.intervals, (std::vector<UINT>{D3DPRESENT_INTERVAL_ONE}));
    EXPECT_EQ(fake_.device.intervals, (std::vector<UINT>{D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_ONE}));
    device->Release();
    direct3d_->Release();
}

TEST_F(ForwardDirect3D9, FailedCreationGivesNoDevice)
{
    fake_.createResult = D3DERR_NOTAVAILABLE;
    D3DPRESENT_PARAMETERS p = Params(D3DPRESENT_INTERVAL_ONE);
    IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(&p);  // not null before the call
    EXPECT_EQ(direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(direct3d_->Release(), 0u);
    EXPECT_TRUE(fake_.released);
}

// One object whatever it is asked for among its interfaces, nothing for any
// other; the device's Direct3D is the stand-in; each stand-in releases its
// system object once, when its own last reference goes, and the device keeps
// its Direct3D alive.
TEST_F(ForwardDirect3D9, IdentityAndReferences)
{
    IDirect3DDevice9* device = Create();
    ASSERT_NE(device, nullptr);

    const struct {
        IUnknown* object;
        REFIID iid;
        bool answers;
    } cases[] = {
        {device, IID_IUnknown, true},           {device, IID_IDirect3DDevice9, true},
        {device, IID_IDirect3D9, false},        {direct3d_, IID_IUnknown, true},
        {direct3d_, IID_IDirect3D9, true},      {direct3d_, IID_IDirect3DDevice9, false},
        {device, IID_IDirect3DTexture9, false},
    };
    for (const auto& c : cases) {
        void* out = &out;
        const HRESULT hr = c.object->QueryInterface(c.iid, &out);
        if (c.answers) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_EQ(out, static_cast<void*>(c.object));
            static_cast<IUnknown*>(out)->Release();
        } else {
            EXPECT_EQ(hr, E_NOINTERFACE);
            EXPECT_EQ(out, nullptr);
        }
    }
    EXPECT_EQ(device->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    IDirect3D9* parent = nullptr;
    ASSERT_EQ(device->GetDirect3D(&parent), D3D_OK);
    EXPECT_EQ(parent, direct3d_);
    EXPECT_EQ(parent->Release(), 2u) << "held by the program and by the device";
    EXPECT_EQ(device->GetDirect3D(nullptr), D3DERR_INVALIDCALL);

    EXPECT_EQ(device->AddRef(), 2u);
    EXPECT_EQ(device->Release(), 1u);
    EXPECT_EQ(direct3d_->Release(), 1u) << "the device still holds it";
    EXPECT_FALSE(fake_.released);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_TRUE(fake_.device.released);
    EXPECT_TRUE(fake_.released);
    EXPECT_TRUE(fake_.device.calls.empty()) << "AddRef, Release and QueryInterface stay with the stand-in";
}

}  // namespace

int main(int argc, char** argv)
{
    // Before the first device, which reads it.
    _putenv_s("VALDRUNE_VSYNC", "1");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
