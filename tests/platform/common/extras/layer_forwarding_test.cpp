// The layer over probes of the inner objects: every method the layer does
// not make its own reaches the inner object once, with the caller's
// arguments, and gives back its result, checked for every entry of the
// method tables this build's headers declare; creation wraps what the inner
// object created and passes failures on; COM identity and references.
#include "extras/layer.h"

#include "present_parameters.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using probe::Call;

// Calls `method` of `object` with samples made from `seed`, and checks that
// `calls` (the inner object's) then holds that one call with those
// arguments, and that the caller got the inner object's answer.
template <class Interface, class R, class... P, size_t... I>
void ExpectForwarded(Interface* object, R (Interface::*method)(P...), const char* name, unsigned seed,
                     std::vector<Call>& calls, std::index_sequence<I...>)
{
    std::tuple<P...> arguments{probe::Sample<P>(seed + unsigned(I))...};
    calls.clear();
    if constexpr (std::is_void_v<R>) {
        (object->*method)(std::get<I>(arguments)...);
    } else {
        const R result = (object->*method)(std::get<I>(arguments)...);
        EXPECT_EQ(result, probe::ProbeAnswer<R>(name)) << "the inner object's result";
    }
    ASSERT_EQ(calls.size(), 1u) << "calls that reached the inner object";
    EXPECT_EQ(calls[0].name, name);
    const std::vector<uint64_t> expected{probe::Recorded<P>(std::get<I>(arguments))...};
    EXPECT_EQ(calls[0].arguments, expected) << "the arguments as the caller gave them";
}

template <class Interface, class R, class... P>
void ExpectForwarded(Interface* object, R (Interface::*method)(P...), const char* name, unsigned seed,
                     std::vector<Call>& calls)
{
    ExpectForwarded(object, method, name, seed, calls, std::index_sequence_for<P...>());
}

template <class Interface>
struct Case {
    const char* name;
    void (*check)(Interface* object, std::vector<Call>& calls, unsigned seed);
};

#define VALDRUNE_FORWARDING_CASE(Return, Name, Parameters, Arguments)                       \
    Case<Interface>{#Name, [](Interface* object, std::vector<Call>& calls, unsigned seed) { \
                        ExpectForwarded(object, &Interface::Name, #Name, seed, calls);      \
                    }},

std::vector<Case<IDirect3D9>> Direct3DCases()
{
    using Interface = IDirect3D9;
    return {VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECT3D9_METHODS, VALDRUNE_FORWARDING_CASE)};
}

std::vector<Case<IDirect3DDevice9>> DeviceCases()
{
    using Interface = IDirect3DDevice9;
    return {VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECT3DDEVICE9_METHODS, VALDRUNE_FORWARDING_CASE)};
}

std::vector<Case<IDirectInput8A>> DirectInputCases()
{
    using Interface = IDirectInput8A;
    return {VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECTINPUT8A_METHODS, VALDRUNE_FORWARDING_CASE)};
}

std::vector<Case<IDirectInputDevice8A>> InputDeviceCases()
{
    using Interface = IDirectInputDevice8A;
    return {VALDRUNE_HEADER_METHODS(VALDRUNE_IDIRECTINPUTDEVICE8A_METHODS, VALDRUNE_FORWARDING_CASE)};
}

#undef VALDRUNE_FORWARDING_CASE

// Runs every case but those named in `own`, the methods the layer answers
// itself (each must be in the table), each with samples of its own.
template <class Interface>
void ExpectAllForwarded(const std::vector<Case<Interface>>& cases, const std::set<std::string>& own, Interface* object,
                        std::vector<Call>& calls)
{
    std::set<std::string> ownSeen;
    unsigned seed = 1;
    for (const Case<Interface>& c : cases) {
        seed += 16;
        if (own.count(c.name)) {
            ownSeen.insert(c.name);
            continue;
        }
        SCOPED_TRACE(c.name);
        c.check(object, calls, seed);
    }
    EXPECT_EQ(ownSeen, own) << "the layer's own methods are in the table";
}

// What each device the layer made was told of, in order.
std::vector<std::pair<IDirect3DDevice9*, IDirect3DDevice9*>> deviceHooks;

void NoteDeviceHook(IDirect3DDevice9* inner, IDirect3DDevice9* outer)
{
    deviceHooks.emplace_back(inner, outer);
}

class LayerForwarding : public ::testing::Test {
protected:
    void SetUp() override
    {
        deviceHooks.clear();
        direct3d_ = platform::extras::WrapDirect3D(&innerDirect3D_, NoteDeviceHook);
        ASSERT_NE(direct3d_, nullptr);
        input_ = platform::extras::WrapDirectInput(&innerInput_);
        ASSERT_NE(input_, nullptr);
    }
    void TearDown() override
    {
        if (device_)
            device_->Release();
        if (keyboard_)
            keyboard_->Release();
        if (direct3d_)
            direct3d_->Release();
        if (input_)
            input_->Release();
    }

    void CreateBoth()
    {
        D3DPRESENT_PARAMETERS p = SmallWindowedParams();
        ASSERT_TRUE(SUCCEEDED(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                                      D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_)));
        ASSERT_NE(device_, nullptr);
        ASSERT_TRUE(SUCCEEDED(input_->CreateDevice(GUID_SysKeyboard, &keyboard_, nullptr)));
        ASSERT_NE(keyboard_, nullptr);
    }

    probe::Direct3DProbe innerDirect3D_;
    probe::DirectInputProbe innerInput_;
    IDirect3D9* direct3d_ = nullptr;
    IDirectInput8A* input_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    IDirectInputDevice8A* keyboard_ = nullptr;
};

TEST_F(LayerForwarding, EveryMethodTheLayerDoesNotAnswerReachesTheInnerObject)
{
    CreateBoth();
    ExpectAllForwarded(Direct3DCases(), {"CreateDevice"}, direct3d_, innerDirect3D_.calls);
    ExpectAllForwarded(DeviceCases(), {"GetDirect3D", "Reset"}, device_, innerDirect3D_.device.calls);
    ExpectAllForwarded(DirectInputCases(), {"CreateDevice"}, input_, innerInput_.calls);
    ExpectAllForwarded(InputDeviceCases(), {}, keyboard_, innerInput_.device.calls);
}

// Creation passes its arguments on, the parameters as a copy, and gives the
// program the layer's device for the inner one.
TEST_F(LayerForwarding, CreationWrapsWhatTheInnerObjectCreated)
{
    D3DPRESENT_PARAMETERS p = SmallWindowedParams();
    const HWND window = reinterpret_cast<HWND>(uintptr_t(0x5150));
    ASSERT_EQ(direct3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &p, &device_),
              probe::ProbeAnswer<HRESULT>("CreateDevice"));
    ASSERT_EQ(innerDirect3D_.calls.size(), 1u);
    const std::vector<uint64_t>& arguments = innerDirect3D_.calls[0].arguments;
    ASSERT_EQ(arguments.size(), 6u);
    EXPECT_EQ(arguments[0], uint64_t(D3DADAPTER_DEFAULT));
    EXPECT_EQ(arguments[1], uint64_t(D3DDEVTYPE_REF));
    EXPECT_EQ(arguments[2], uint64_t(uintptr_t(window)));
    EXPECT_EQ(arguments[3], uint64_t(D3DCREATE_SOFTWARE_VERTEXPROCESSING));
    EXPECT_NE(arguments[4], 0u);
    ASSERT_NE(device_, nullptr);
    EXPECT_NE(device_, static_cast<IDirect3DDevice9*>(&innerDirect3D_.device)) << "the program gets the layer's";
    EXPECT_EQ(platform::extras::InnerDevice(device_), &innerDirect3D_.device);
    EXPECT_EQ(platform::extras::InnerDevice(&innerDirect3D_.device), &innerDirect3D_.device) << "not the layer's";
    ASSERT_EQ(deviceHooks.size(), 1u);
    EXPECT_EQ(deviceHooks[0].first, &innerDirect3D_.device);
    EXPECT_EQ(deviceHooks[0].second, device_);

    ASSERT_EQ(input_->CreateDevice(GUID_SysMouse, &keyboard_, nullptr), probe::ProbeAnswer<HRESULT>("CreateDevice"));
    ASSERT_EQ(innerInput_.calls.size(), 1u);
    EXPECT_EQ(innerInput_.calls[0].arguments[0], uint64_t(uintptr_t(&GUID_SysMouse)));
    ASSERT_NE(keyboard_, nullptr);
    EXPECT_NE(keyboard_, static_cast<IDirectInputDevice8A*>(&innerInput_.device));

    device_->Release();
    device_ = nullptr;
    ASSERT_EQ(deviceHooks.size(), 2u);
    EXPECT_EQ(deviceHooks[1].first, &innerDirect3D_.device);
    EXPECT_EQ(deviceHooks[1].second, nullptr) << "told when the program's object goes";
    EXPECT_EQ(innerDirect3D_.device.Count(), 1u) << "the layer let go of the device it was given";
}

TEST_F(LayerForwarding, FailedCreationGivesNoDevice)
{
    innerDirect3D_.results["CreateDevice"] = D3DERR_NOTAVAILABLE;
    D3DPRESENT_PARAMETERS p = SmallWindowedParams();
    IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(&p);  // not null before the call
    EXPECT_EQ(direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &p, &device), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(device, nullptr);
    EXPECT_TRUE(deviceHooks.empty());

    innerInput_.results["CreateDevice"] = DIERR_DEVICENOTREG;
    IDirectInputDevice8A* inputDevice = reinterpret_cast<IDirectInputDevice8A*>(&p);
    EXPECT_EQ(input_->CreateDevice(GUID_SysKeyboard, &inputDevice, nullptr), DIERR_DEVICENOTREG);
    EXPECT_EQ(inputDevice, nullptr);
}

// One object whatever it is asked for among its interfaces, nothing for any
// other; the device's Direct3D is the layer's; each object of the layer
// releases its inner object once, when its own last reference goes, and the
// device keeps its Direct3D alive.
TEST_F(LayerForwarding, IdentityAndReferences)
{
    CreateBoth();
    const struct {
        IUnknown* object;
        REFIID iid;
        bool answers;
    } cases[] = {
        {device_, IID_IUnknown, true},
        {device_, IID_IDirect3DDevice9, true},
        {device_, IID_IDirect3D9, false},
        {direct3d_, IID_IUnknown, true},
        {direct3d_, IID_IDirect3D9, true},
        {direct3d_, IID_IDirect3DDevice9, false},
        {device_, IID_IDirect3DTexture9, false},
        {keyboard_, IID_IUnknown, true},
        {keyboard_, IID_IDirectInputDevice8A, true},
        {keyboard_, IID_IDirectInput8A, false},
        {input_, IID_IUnknown, true},
        {input_, IID_IDirectInput8A, true},
        {input_, IID_IDirectInputDevice8A, false},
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
    EXPECT_EQ(device_->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    IDirect3D9* parent = nullptr;
    ASSERT_EQ(device_->GetDirect3D(&parent), D3D_OK);
    EXPECT_EQ(parent, direct3d_);
    EXPECT_EQ(parent->Release(), 2u) << "held by the program and by the device";
    EXPECT_EQ(device_->GetDirect3D(nullptr), D3DERR_INVALIDCALL);

    EXPECT_EQ(device_->AddRef(), 2u);
    EXPECT_EQ(device_->Release(), 1u);
    EXPECT_EQ(direct3d_->Release(), 1u) << "the device still holds it";
    EXPECT_EQ(innerDirect3D_.Count(), 1u);
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    EXPECT_EQ(innerDirect3D_.device.Count(), 1u) << "the test's own reference is left";
    EXPECT_EQ(innerDirect3D_.Count(), 0u);
    direct3d_ = nullptr;
    EXPECT_EQ(keyboard_->Release(), 0u);
    keyboard_ = nullptr;
    EXPECT_EQ(innerInput_.device.Count(), 1u);
    EXPECT_EQ(innerInput_.Count(), 1u);
    EXPECT_EQ(input_->Release(), 0u);
    input_ = nullptr;
    EXPECT_EQ(innerInput_.Count(), 0u);
    EXPECT_TRUE(innerDirect3D_.device.calls.empty()) << "AddRef, Release and QueryInterface stay with the layer";
    EXPECT_TRUE(innerInput_.device.calls.empty());
}

}  // namespace
