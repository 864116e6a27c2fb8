// Demos through the layer, around the recording device and a recording
// DirectInput device (probe.h): a draw or a frame counts for a demo only
// when the inner device took it, each draw noting what it drew as the
// digest has it; playback answers the input calls from the demo without the
// inner devices, telling the hook after each; recording keeps what the inner
// devices answered.
#include "demo/demo_file.h"
#include "demo/demo_session.h"
#include "extras/layer.h"
#include "files/regular_file.h"
#include "recording_device/recording_device.h"
#include "settings/registry.h"

#include "probe.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::demo::Demo;
using platform::demo::Digest;
using platform::demo::InputCall;
using platform::demo::InputDevice;

std::string g_play;
std::string g_record;
std::vector<std::string> g_lines;
int g_playedCalls = 0;

const char* Lookup(const char* name)
{
    if (std::strcmp(name, platform::settings::kDemoPlay.name) == 0)
        return g_play.c_str();
    if (std::strcmp(name, platform::settings::kDemoRecord.name) == 0)
        return g_record.c_str();
    return nullptr;
}

void KeepLine(const char* line)
{
    g_lines.emplace_back(line);
}

void CountPlayedCall()
{
    ++g_playedCalls;
}

// Whether the session said that the play ended in sync after `frames` frames.
bool PlayedInSync(size_t frames)
{
    const std::string ending = ": " + std::to_string(frames) + " frames, in sync";
    for (const std::string& line : g_lines) {
        if (line.size() >= ending.size() && line.compare(line.size() - ending.size(), ending.size(), ending) == 0)
            return true;
    }
    return false;
}

std::string Lines()
{
    std::string all;
    for (const std::string& line : g_lines) all += line + "\n";
    return all;
}

struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr UINT kVertexSize = 16;
const Vertex kVertices[] = {{0, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 3}, {1, 1, 0, 4}, {2, 2, 0, 5}};
const uint16_t kIndices[] = {1, 2, 3, 3, 2, 4};

D3DMATRIX World()
{
    D3DMATRIX m{};
    m._11 = 2.0f;
    m._22 = 3.0f;
    m._33 = 4.0f;
    m._41 = 5.0f;
    m._44 = 1.0f;
    return m;
}

// The four draws, each of two triangles.
enum class Draw { kPrimitive, kIndexed, kPrimitiveUp, kIndexedUp };

const char* MethodOf(Draw draw)
{
    switch (draw) {
        case Draw::kPrimitive:
            return "DrawPrimitive";
        case Draw::kIndexed:
            return "DrawIndexedPrimitive";
        case Draw::kPrimitiveUp:
            return "DrawPrimitiveUP";
        case Draw::kIndexedUp:
            return "DrawIndexedPrimitiveUP";
    }
    return "";
}

HRESULT Make(IDirect3DDevice9* device, Draw draw, UINT primitives)
{
    switch (draw) {
        case Draw::kPrimitive:
            return device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, primitives);
        case Draw::kIndexed:
            return device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 1, 4, 0, primitives);
        case Draw::kPrimitiveUp:
            return device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, primitives, kVertices, sizeof(Vertex));
        case Draw::kIndexedUp:
            return device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 1, 4, primitives, kIndices, D3DFMT_INDEX16,
                                                  kVertices, sizeof(Vertex));
    }
    return E_FAIL;
}

// What a draw of two triangles that was taken adds to the frame's digest:
// the vertices and indices it drew from the program's memory, then the world
// transform, the type and the number of vertices or indices.
void AddDraw(Digest& digest, Draw draw)
{
    const bool strip = draw == Draw::kPrimitive || draw == Draw::kPrimitiveUp;
    const uint32_t count = strip ? 4 : 6;
    if (draw == Draw::kPrimitiveUp)
        digest.Add(kVertices, 3 * sizeof(Vertex) + kVertexSize);
    if (draw == Draw::kIndexedUp) {
        digest.Add(&kVertices[1], 3 * sizeof(Vertex) + kVertexSize);
        digest.Add(kIndices, sizeof kIndices);
    }
    digest.AddValue(World());
    digest.AddValue(uint32_t(strip ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST));
    digest.AddValue(count);
}

class LayerDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::demo::Reset();
        g_play.clear();
        g_record.clear();
        g_lines.clear();
        g_playedCalls = 0;
        platform::demo::SetHost(Lookup, KeepLine);
        direct3d_ = platform::extras::WrapDirect3D(&innerDirect3D_);
        input_ = platform::extras::WrapDirectInput(&innerInput_, CountPlayedCall);
        ASSERT_NE(direct3d_, nullptr);
        ASSERT_NE(input_, nullptr);
    }
    void TearDown() override
    {
        if (device_)
            device_->Release();
        device_ = nullptr;
        direct3d_->Release();
        input_->Release();
        platform::demo::Reset();
        platform::demo::SetHost(nullptr, nullptr);
    }

    // Plays `demo` from a file: the next CreateDevice starts the session.
    void Play(const Demo& demo)
    {
        std::vector<uint8_t> file;
        std::string error;
        ASSERT_TRUE(platform::demo::EncodeDemo(demo, file, error)) << error;
        g_play = folder_ / "play.demo";
        ASSERT_EQ(platform::files::ReplaceFile(g_play.c_str(), file), "");
    }
    void CreateDevice()
    {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 64;
        p.BackBufferHeight = 48;
        p.Windowed = TRUE;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        ASSERT_EQ(
            direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_),
            D3D_OK);
        const D3DMATRIX world = World();
        ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &world), D3D_OK);
        ASSERT_EQ(device_->SetFVF(kFvf), D3D_OK);
    }

    TempFolder folder_{"layer_demo_test"};
    testsupport::RecordingDevice innerDevice_;
    testsupport::RecordingDirect3D innerDirect3D_{[this] {
        innerDevice_.AddRef();
        return &innerDevice_;
    }};
    probe::DirectInputProbe innerInput_;
    IDirect3D9* direct3d_ = nullptr;
    IDirectInput8A* input_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

// One demo frame of the draws' digest, played to the frame's end: in sync
// only when the layer noted exactly the draws the inner device took.
TEST_F(LayerDemo, ADrawCountsOnlyWhenTheInnerDeviceTookIt)
{
    const struct {
        const char* name;
        Draw draw;
        UINT primitives;
        bool refused;
    } cases[] = {
        {"a draw taken", Draw::kPrimitive, 2, false},
        {"an indexed draw taken", Draw::kIndexed, 2, false},
        {"a draw from memory taken", Draw::kPrimitiveUp, 2, false},
        {"an indexed draw from memory taken", Draw::kIndexedUp, 2, false},
        {"a draw refused", Draw::kPrimitive, 2, true},
        {"an indexed draw refused", Draw::kIndexed, 2, true},
        {"a draw from memory refused", Draw::kPrimitiveUp, 2, true},
        {"an indexed draw from memory refused", Draw::kIndexedUp, 2, true},
        {"a strip of no primitives", Draw::kPrimitive, 0, false},
        {"a strip from memory of no primitives", Draw::kPrimitiveUp, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        innerDevice_.ClearCalls();
        Digest digest;
        if (!c.refused && c.primitives > 0)
            AddDraw(digest, c.draw);
        Demo demo;
        demo.frames.push_back({0, 0, digest.Value()});
        Play(demo);
        CreateDevice();
        if (c.refused)
            innerDevice_.Fail(MethodOf(c.draw), D3DERR_INVALIDCALL, 1);
        EXPECT_EQ(Make(device_, c.draw, c.primitives), c.refused ? D3DERR_INVALIDCALL : D3D_OK);
        EXPECT_EQ(innerDevice_.Count(MethodOf(c.draw)), 1u) << "the draw reached the inner device";
        ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        EXPECT_TRUE(PlayedInSync(1)) << Lines();
    }
}

// A Present the inner device refused ends no frame: the demo's first frame
// holds one draw and its second another, and a refused Present between the
// first draw and the Present that shows it must not close the first frame.
TEST_F(LayerDemo, AFrameEndsOnlyWhenTheInnerDeviceShowedIt)
{
    Digest first;
    AddDraw(first, Draw::kPrimitive);
    Digest second;
    AddDraw(second, Draw::kIndexed);
    Demo demo;
    demo.frames.push_back({0, 0, first.Value()});
    demo.frames.push_back({0, 0, second.Value()});
    Play(demo);
    CreateDevice();
    ASSERT_EQ(Make(device_, Draw::kPrimitive, 2), D3D_OK);
    innerDevice_.Fail("Present", D3DERR_DEVICELOST, 1);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_TRUE(g_lines.empty()) << Lines();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_EQ(Make(device_, Draw::kIndexed, 2), D3D_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(PlayedInSync(2)) << Lines();
}

// The keyboard's and the mouse's calls come from the demo, each from its own
// device's records, with their results and states; the inner devices see
// none of them, but for the other calls, which still reach them.
TEST_F(LayerDemo, PlaybackAnswersWithoutTheInnerDevices)
{
    uint8_t keys[platform::demo::kKeyboardStateBytes] = {};
    keys[DIK_W] = 0x80;
    DIMOUSESTATE2 motion{};
    motion.lX = 7;
    motion.rgbButtons[0] = 0x80;
    Demo demo;
    ASSERT_TRUE(demo.AddFrame());
    ASSERT_TRUE(demo.AddCall(InputDevice::kKeyboard, InputCall::kAcquire, DI_OK, nullptr, 0));
    ASSERT_TRUE(demo.AddCall(InputDevice::kMouse, InputCall::kAcquire, DIERR_OTHERAPPHASPRIO, nullptr, 0));
    ASSERT_TRUE(demo.AddCall(InputDevice::kKeyboard, InputCall::kGetState, DI_OK, keys, sizeof keys));
    ASSERT_TRUE(demo.AddCall(InputDevice::kMouse, InputCall::kGetState, DI_OK, &motion, sizeof motion));
    demo.frames.back().digest = Digest().Value();
    Play(demo);
    CreateDevice();
    IDirectInputDevice8A* keyboard = nullptr;
    IDirectInputDevice8A* mouse = nullptr;
    ASSERT_EQ(input_->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), probe::ProbeAnswer<HRESULT>("CreateDevice"));
    ASSERT_EQ(input_->CreateDevice(GUID_SysMouse, &mouse, nullptr), probe::ProbeAnswer<HRESULT>("CreateDevice"));
    innerInput_.device.calls.clear();

    EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), probe::ProbeAnswer<HRESULT>("SetDataFormat"));
    EXPECT_EQ(keyboard->Acquire(), DI_OK);
    EXPECT_EQ(mouse->Acquire(), DIERR_OTHERAPPHASPRIO);
    uint8_t readKeys[sizeof keys] = {};
    EXPECT_EQ(keyboard->GetDeviceState(sizeof readKeys, readKeys), DI_OK);
    EXPECT_EQ(std::memcmp(readKeys, keys, sizeof keys), 0);
    DIMOUSESTATE2 readMotion{};
    EXPECT_EQ(mouse->GetDeviceState(sizeof readMotion, &readMotion), DI_OK);
    EXPECT_EQ(readMotion.lX, 7);
    EXPECT_EQ(readMotion.rgbButtons[0], 0x80);
    EXPECT_EQ(g_playedCalls, 4) << "the hook runs after each call the demo answered";
    ASSERT_EQ(innerInput_.device.calls.size(), 1u);
    EXPECT_EQ(innerInput_.device.calls[0].name, "SetDataFormat");

    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(PlayedInSync(1)) << Lines();
    keyboard->Release();
    mouse->Release();
}

// Records a frame of a keyboard acquired and read and a draw, and ends the
// process, which writes the demo.
[[noreturn]] void RecordOneFrame(IDirect3D9* direct3d, IDirectInput8A* input, probe::DirectInputProbe& inner)
{
    D3DPRESENT_PARAMETERS p{};
    p.Windowed = TRUE;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device)))
        std::exit(2);
    const D3DMATRIX world = World();
    device->SetTransform(D3DTS_WORLD, &world);
    IDirectInputDevice8A* keyboard = nullptr;
    if (FAILED(input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr)))
        std::exit(3);
    inner.device.results["Acquire"] = DIERR_INPUTLOST;
    inner.device.results["GetDeviceState"] = DI_OK;
    inner.device.state.assign(platform::demo::kKeyboardStateBytes, 0);
    inner.device.state[DIK_SPACE] = 0x80;
    keyboard->Acquire();
    uint8_t keys[platform::demo::kKeyboardStateBytes];
    keyboard->GetDeviceState(sizeof keys, keys);
    Make(device, Draw::kPrimitive, 2);
    device->Present(nullptr, nullptr, nullptr, nullptr);
    keyboard->Release();
    device->Release();
    std::exit(0);
}

// The child process shares the test's state up to the recording, and the
// demo is written as it ends.
TEST_F(LayerDemo, RecordingKeepsWhatTheInnerDevicesAnswered)
{
    ::testing::GTEST_FLAG(death_test_style) = "fast";
    g_record = folder_ / "recorded.demo";
    EXPECT_EXIT(RecordOneFrame(direct3d_, input_, innerInput_), ::testing::ExitedWithCode(0), "");
    std::vector<uint8_t> bytes;
    const platform::files::ReadResult read =
        platform::files::ReadRegularFile(g_record.c_str(), platform::demo::kMaxFileBytes, bytes);
    ASSERT_EQ(read.status, platform::files::ReadStatus::kOk) << read.reason;
    Demo demo;
    std::string error;
    ASSERT_TRUE(platform::demo::DecodeDemo(bytes.data(), bytes.size(), demo, error)) << error;
    ASSERT_EQ(demo.frames.size(), 1u);
    ASSERT_EQ(demo.calls.size(), 2u);
    EXPECT_EQ(demo.calls[0].device, InputDevice::kKeyboard);
    EXPECT_EQ(demo.calls[0].call, InputCall::kAcquire);
    EXPECT_EQ(demo.calls[0].result, DIERR_INPUTLOST);
    EXPECT_EQ(demo.calls[1].call, InputCall::kGetState);
    EXPECT_EQ(demo.calls[1].result, DI_OK);
    ASSERT_EQ(demo.calls[1].dataSize, platform::demo::kKeyboardStateBytes);
    EXPECT_EQ(demo.DataOf(demo.calls[1])[DIK_SPACE], 0x80);
    Digest digest;
    AddDraw(digest, Draw::kPrimitive);
    EXPECT_EQ(demo.frames[0].digest, digest.Value());
}

}  // namespace
