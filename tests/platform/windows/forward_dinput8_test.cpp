// The layer's DirectInput stand-ins over fakes of the system's objects:
// devices created through the stand-in are stand-ins, calls and results pass
// on, and COM identity and references hold.
#include "windows/forward_dinput8.h"

#include "interfaces/dinput8_methods.h"

#include "fake_com.h"

#include <gtest/gtest.h>

namespace {

constexpr HRESULT kFakeResult = MAKE_HRESULT(0, 0x777, 2);

class FakeDeviceBase : public Fake<IDirectInputDevice8A> {
public:
    VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS(VALDRUNE_FAKE, VALDRUNE_FAKE)
};

class FakeDevice final : public FakeDeviceBase {
public:
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override
    {
        calls.push_back("GetDeviceState");
        static_cast<BYTE*>(data)[size - 1] = 0x80;
        return kFakeResult;
    }
};

class FakeInputBase : public Fake<IDirectInput8A> {
public:
    VALDRUNE_IDIRECTINPUT8A_METHODS(VALDRUNE_FAKE, VALDRUNE_FAKE)
};

class FakeInput final : public FakeInputBase {
public:
    FakeDevice device;
    HRESULT createResult = DI_OK;

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID, LPDIRECTINPUTDEVICE8A* out, LPUNKNOWN) override
    {
        calls.push_back("CreateDevice");
        *out = SUCCEEDED(createResult) ? &device : nullptr;
        return createResult;
    }
};

#undef VALDRUNE_FAKE

TEST(ForwardDirectInput, DevicesAreStandInsThatPassCallsOn)
{
    FakeInput fake;
    IDirectInput8A* input = platform::windows::WrapDirectInput(&fake);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetDeviceStatus(GUID_SysKeyboard), DI_OK);

    IDirectInputDevice8A* keyboard = nullptr;
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    ASSERT_NE(keyboard, nullptr);
    EXPECT_NE(keyboard, static_cast<IDirectInputDevice8A*>(&fake.device));
    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    BYTE keys[256] = {};
    EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), kFakeResult);
    EXPECT_EQ(keys[255], 0x80);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"GetDeviceStatus", "CreateDevice"}));
    EXPECT_EQ(fake.device.calls, (std::vector<std::string>{"SetDataFormat", "Acquire", "GetDeviceState"}));

    const struct {
        IUnknown* object;
        REFIID iid;
        bool answers;
    } cases[] = {
        {keyboard, IID_IUnknown, true},        {keyboard, IID_IDirectInputDevice8A, true},
        {keyboard, IID_IDirectInput8A, false}, {input, IID_IUnknown, true},
        {input, IID_IDirectInput8A, true},     {input, IID_IDirectInput8W, false},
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

    EXPECT_EQ(keyboard->Release(), 0u);
    EXPECT_TRUE(fake.device.released);
    EXPECT_FALSE(fake.released);
    EXPECT_EQ(input->Release(), 0u);
    EXPECT_TRUE(fake.released);
}

TEST(ForwardDirectInput, FailedCreationGivesNoDevice)
{
    FakeInput fake;
    fake.createResult = DIERR_DEVICENOTREG;
    IDirectInput8A* input = platform::windows::WrapDirectInput(&fake);
    ASSERT_NE(input, nullptr);
    IDirectInputDevice8A* device = reinterpret_cast<IDirectInputDevice8A*>(&fake);  // not null before the call
    EXPECT_EQ(input->CreateDevice(GUID_Joystick, &device, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(input->Release(), 0u);
}

}  // namespace
