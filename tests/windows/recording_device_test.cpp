/*
 * Drives a RecordingDevice through plain IDirect3DDevice9 and resource interface pointers, then
 * asks the recorder what it saw: the names logged, the states held and the number of live
 * resources. Failures are set up on the recorder itself before the call that must return them.
 * Each test builds its own recorder on the stack, so no log, state or count carries over to the
 * next. Resources handed out by the device must be released before the live count is compared with
 * zero.
 */
#include "recording_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testsupport::RecordingDevice;

// Game code holds the device as IDirect3DDevice9*; every call made that way
// must reach the recording device under the method's own name, whichever
// headers declared the interface.
TEST(RecordingDeviceThroughInterface, EachCallIsRecordedUnderItsName)
{
    RecordingDevice recorder;
    IDirect3DDevice9* device = &recorder;
    // The lambdas below capture these locals by reference and pass their addresses, so they have
    // to outlive the loop that runs the calls.
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    D3DMATERIAL9 material{};
    // Row order matters: the calls run from top to bottom and the expected log is built in the
    // same order, so a call logged twice, not at all or under another name breaks the comparison.
    const struct {
        const char* name;
        std::function<HRESULT()> call;
    } cases[] = {
        {"Clear", [&] { return device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0); }},
        {"BeginScene", [&] { return device->BeginScene(); }},
        {"SetTransform", [&] { return device->SetTransform(D3DTS_WORLD, &identity); }},
        {"SetMaterial", [&] { return device->SetMaterial(&material); }},
        {"SetRenderState", [&] { return device->SetRenderState(D3DRS_LIGHTING, FALSE); }},
        {"SetSamplerState", [&] { return device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR); }},
        {"SetFVF", [&] { return device->SetFVF(D3DFVF_XYZ); }},
        {"DrawPrimitive", [&] { return device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1); }},
        {"EndScene", [&] { return device->EndScene(); }},
        {"Present", [&] { return device->Present(nullptr, nullptr, nullptr, nullptr); }},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(c.call(), S_OK) << c.name;
        expected.push_back(c.name);
    }
    EXPECT_EQ(recorder.Names(), expected);
    // The states went in through the interface and are read back from the recorder, which shows
    // that the arguments arrived and not just the method name.
    EXPECT_EQ(recorder.RenderState(D3DRS_LIGHTING), DWORD(FALSE));
    EXPECT_EQ(recorder.SamplerState(0, D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR));
}

TEST(RecordingDeviceThroughInterface, ChosenFailuresReachTheCaller)
{
    RecordingDevice recorder;
    IDirect3DDevice9* device = &recorder;
    // The 1 limits the failure to one call: the first Present returns D3DERR_DEVICELOST, the
    // second S_OK again.
    recorder.Fail("Present", D3DERR_DEVICELOST, 1);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
}

TEST(RecordingDeviceThroughInterface, ResourcesAreUsableAndFreedThroughTheirInterfaces)
{
    RecordingDevice recorder;
    IDirect3DDevice9* device = &recorder;

    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &buffer, nullptr), S_OK);
    void* bytes = nullptr;
    ASSERT_EQ(buffer->Lock(0, 0, &bytes, 0), S_OK);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(buffer->Unlock(), S_OK);

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), S_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
    // Four pixels of four bytes each make a row of 16 bytes, with no padding.
    EXPECT_EQ(locked.Pitch, 16);
    EXPECT_EQ(texture->UnlockRect(0), S_OK);

    // Unlocking does not end a resource; both still count until their Release.
    EXPECT_EQ(recorder.LiveResources(), 2);
    buffer->Release();
    texture->Release();
    EXPECT_EQ(recorder.LiveResources(), 0);
}

#ifdef _WIN32
// The SDK declares methods the game never uses; the recording device refuses
// them rather than pretending they worked.
TEST(RecordingDeviceThroughInterface, MethodsOutsideTheGamesSubsetAreRefused)
{
    RecordingDevice recorder;
    IDirect3DDevice9* device = &recorder;
    D3DLIGHT9 light{};
    EXPECT_EQ(device->SetLight(0, &light), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetPixelShader(nullptr), D3DERR_INVALIDCALL);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), S_OK);
    // A non-null start value that is never dereferenced: only a call that clears the output on
    // refusal can make it null.
    IDirect3DSurface9* surface = reinterpret_cast<IDirect3DSurface9*>(&recorder);
    EXPECT_EQ(texture->GetSurfaceLevel(0, &surface), D3DERR_INVALIDCALL);
    EXPECT_EQ(surface, nullptr);
    texture->Release();
}
#endif

}  // namespace
