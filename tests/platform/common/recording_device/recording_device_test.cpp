#include "recording_device/recording_device.h"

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
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    D3DMATERIAL9 material{};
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
    EXPECT_EQ(recorder.RenderState(D3DRS_LIGHTING), DWORD(FALSE));
    EXPECT_EQ(recorder.SamplerState(0, D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR));
}

TEST(RecordingDeviceThroughInterface, ChosenFailuresReachTheCaller)
{
    RecordingDevice recorder;
    IDirect3DDevice9* device = &recorder;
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
    EXPECT_EQ(locked.Pitch, 16);
    EXPECT_EQ(texture->UnlockRect(0), S_OK);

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
    IDirect3DSurface9* target = reinterpret_cast<IDirect3DSurface9*>(&recorder);
    EXPECT_EQ(device->GetRenderTarget(0, &target), D3DERR_INVALIDCALL);
}

// The SDK's D3DX picks texture formats from the device's capabilities and its
// Direct3D object, and fills the levels through surfaces.
TEST(RecordingDeviceThroughInterface, AnswersWhatD3dxAsksWhenItLoadsATexture)
{
    RecordingDevice recorder;
    IDirect3DDevice9* device = &recorder;
    D3DCAPS9 caps{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), S_OK);
    EXPECT_EQ(caps.TextureCaps & (D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY), 0u);
    EXPECT_GE(caps.MaxTextureWidth, 256u);

    IDirect3D9* d3d = nullptr;
    ASSERT_EQ(device->GetDirect3D(&d3d), S_OK);
    ASSERT_NE(d3d, nullptr);
    D3DDISPLAYMODE mode{};
    ASSERT_EQ(device->GetDisplayMode(0, &mode), S_OK);
    const struct {
        D3DFORMAT format;
        DWORD usage;
        HRESULT expected;
    } formats[] = {
        {D3DFMT_A8R8G8B8, 0, S_OK},
        {D3DFMT_X8R8G8B8, 0, S_OK},
        {D3DFMT_R5G6B5, 0, S_OK},
        {D3DFMT_R8G8B8, 0, D3DERR_NOTAVAILABLE},
        {D3DFMT_P8, 0, D3DERR_NOTAVAILABLE},
        {D3DFMT_DXT1, 0, D3DERR_NOTAVAILABLE},
        {D3DFMT_A8R8G8B8, D3DUSAGE_RENDERTARGET, D3DERR_NOTAVAILABLE},
    };
    for (const auto& f : formats)
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, mode.Format, f.usage, D3DRTYPE_TEXTURE, f.format),
                  f.expected)
            << f.format;
    d3d->Release();

    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 2, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), S_OK);
    IDirect3DSurface9* surface = nullptr;
    EXPECT_EQ(texture->GetSurfaceLevel(2, &surface), D3DERR_INVALIDCALL);
    EXPECT_EQ(surface, nullptr);
    ASSERT_EQ(texture->GetSurfaceLevel(1, &surface), S_OK);
    texture->Release();  // the surface keeps the texture alive
    EXPECT_EQ(recorder.LiveResources(), 1);
    D3DSURFACE_DESC desc{};
    ASSERT_EQ(surface->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Width, 2u);
    EXPECT_EQ(desc.Height, 1u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(surface->LockRect(&locked, nullptr, 0), S_OK);
    static_cast<DWORD*>(locked.pBits)[1] = 0x12345678;
    EXPECT_EQ(surface->UnlockRect(), S_OK);
    // The surface writes into the texture's own level.
    IDirect3DTexture9* container = texture;
    ASSERT_EQ(container->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), S_OK);
    EXPECT_EQ(static_cast<DWORD*>(locked.pBits)[1], 0x12345678u);
    container->UnlockRect(1);
    surface->Release();
    EXPECT_EQ(recorder.LiveResources(), 0);
}
#endif

}  // namespace
