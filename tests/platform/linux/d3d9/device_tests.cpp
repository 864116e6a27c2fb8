#include "interfaces/fvf_layout.h"

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

D3DPRESENT_PARAMETERS Params(bool depth = true)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = depth ? TRUE : FALSE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return p;
}

struct Vertex {
    float x, y, z;
    D3DCOLOR colour;
};
constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// NULLREF devices: no window, no GL, no display.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        D3DPRESENT_PARAMETERS p = Params();
        ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_NULLREF, nullptr,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device_),
                  D3D_OK);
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

    IDirect3DVertexBuffer9* Buffer(UINT vertices)
    {
        IDirect3DVertexBuffer9* vb = nullptr;
        EXPECT_EQ(device_->CreateVertexBuffer(vertices * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED, &vb,
                                              nullptr),
                  D3D_OK);
        return vb;
    }

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

TEST(Direct3DCreate9Test, AcceptsOnlyTheSdkVersionItWasBuiltFor)
{
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION - 1), nullptr);
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION + 1), nullptr);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    EXPECT_EQ(d3d->GetAdapterCount(), 1u);
    EXPECT_EQ(d3d->AddRef(), 2u);
    EXPECT_EQ(d3d->Release(), 1u);
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST(CreateDeviceTest, RejectsBadArgumentsAndLeavesTheOutputNull)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    struct Case {
        const char* name;
        UINT adapter;
        D3DDEVTYPE type;
        DWORD behaviour;
        void (*edit)(D3DPRESENT_PARAMETERS&);
        HRESULT expected;
    };
    const DWORD sw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    const Case cases[] = {
        {"second adapter", 1, D3DDEVTYPE_NULLREF, sw, nullptr, D3DERR_INVALIDCALL},
        {"no vertex processing flag", 0, D3DDEVTYPE_NULLREF, 0, nullptr, D3DERR_INVALIDCALL},
        {"two vertex processing flags", 0, D3DDEVTYPE_NULLREF, sw | D3DCREATE_HARDWARE_VERTEXPROCESSING, nullptr,
         D3DERR_INVALIDCALL},
        {"software device type", 0, D3DDEVTYPE_SW, sw, nullptr, D3DERR_INVALIDCALL},
        {"no swap effect", 0, D3DDEVTYPE_NULLREF, sw, [](D3DPRESENT_PARAMETERS& p) { p.SwapEffect = {}; },
         D3DERR_INVALIDCALL},
        {"multisampling", 0, D3DDEVTYPE_NULLREF, sw,
         [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_TYPE(2); }, D3DERR_NOTAVAILABLE},
        {"colour format as depth format", 0, D3DDEVTYPE_NULLREF, sw,
         [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_X8R8G8B8; }, D3DERR_INVALIDCALL},
        {"zero size and no window to take it from", 0, D3DDEVTYPE_NULLREF, sw,
         [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 0; }, D3DERR_INVALIDCALL},
        {"absurd size", 0, D3DDEVTYPE_NULLREF, sw, [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 1u << 30; },
         D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        D3DPRESENT_PARAMETERS p = Params();
        if (c.edit)
            c.edit(p);
        IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(1);
        EXPECT_EQ(d3d->CreateDevice(c.adapter, c.type, nullptr, c.behaviour, &p, &device), c.expected);
        EXPECT_EQ(device, nullptr);
    }
    D3DPRESENT_PARAMETERS p = Params();
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_NULLREF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, nullptr),
              D3DERR_INVALIDCALL);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_NULLREF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, nullptr, &device),
              D3DERR_INVALIDCALL);
    // A successful creation fills in what was left to Direct3D.
    p.BackBufferCount = 0;
    p.BackBufferFormat = D3DFMT_UNKNOWN;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_NULLREF, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device),
              D3D_OK);
    EXPECT_EQ(p.BackBufferCount, 1u);
    EXPECT_EQ(p.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
}

TEST(FvfLayoutTest, PlacesElementsInTheirFixedOrder)
{
    const struct {
        DWORD fvf;
        UINT size;
        int normal, diffuse, specular, tex0, tex1;
        UINT tex0Components;
    } cases[] = {
        {D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 24, -1, 12, -1, 16, -1, 2},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1, 32, 12, -1, -1, 24, -1, 2},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2, 40, -1, 16, 20, 24, 32, 2},
        {D3DFVF_XYZ | D3DFVF_PSIZE | D3DFVF_DIFFUSE, 20, -1, 16, -1, -1, -1, 0},
        {D3DFVF_XYZB2 | D3DFVF_NORMAL, 32, 20, -1, -1, -1, -1, 0},
        // Three-component coordinates in set 0 (size code 1 at bit 16).
        {D3DFVF_XYZ | D3DFVF_TEX2 | (1u << 16), 32, -1, -1, -1, 12, 24, 3},
    };
    for (const auto& c : cases) {
        const platform::d3d9::FvfLayout layout = platform::d3d9::DescribeFvf(c.fvf);
        SCOPED_TRACE(c.fvf);
        ASSERT_TRUE(layout.valid);
        EXPECT_EQ(layout.size, c.size);
        EXPECT_EQ(layout.normal, c.normal);
        EXPECT_EQ(layout.diffuse, c.diffuse);
        EXPECT_EQ(layout.specular, c.specular);
        EXPECT_EQ(layout.texCoord[0], c.tex0);
        EXPECT_EQ(layout.texCoord[1], c.tex1);
        if (c.tex0 >= 0) {
            EXPECT_EQ(layout.texComponents[0], c.tex0Components);
        }
    }
    EXPECT_TRUE(platform::d3d9::DescribeFvf(D3DFVF_XYZRHW).transformed);
    EXPECT_FALSE(platform::d3d9::DescribeFvf(0).valid) << "no position";
    EXPECT_FALSE(platform::d3d9::DescribeFvf(D3DFVF_DIFFUSE | D3DFVF_TEX1).valid);
}

TEST_F(DeviceTest, StartsWithTheDirect3DInitialStates)
{
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } renderStates[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE},
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_AMBIENT, 0},
        {D3DRS_COLORVERTEX, TRUE},
        {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1},
        {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL},
        {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2},
        {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_ALPHATESTENABLE, FALSE},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
        {D3DRS_COLORWRITEENABLE, 0xf},
        {D3DRS_TEXTUREFACTOR, 0xffffffff},
        {D3DRS_FOGEND, 0x3f800000},
        {D3DRS_CLIPPING, TRUE},
        {D3DRS_SPECULARENABLE, FALSE},
    };
    for (const auto& rs : renderStates) {
        DWORD value = 0xdeadbeef;
        EXPECT_EQ(device_->GetRenderState(rs.state, &value), D3D_OK);
        EXPECT_EQ(value, rs.value) << "render state " << rs.state;
    }
    DWORD value = 0;
    EXPECT_EQ(device_->GetSamplerState(0, D3DSAMP_MAGFILTER, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
    EXPECT_EQ(device_->GetSamplerState(3, D3DSAMP_ADDRESSV, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTADDRESS_WRAP));
    EXPECT_EQ(device_->GetTextureStageState(0, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
    EXPECT_EQ(device_->GetTextureStageState(0, D3DTSS_ALPHAOP, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTOP_SELECTARG1));
    EXPECT_EQ(device_->GetTextureStageState(1, D3DTSS_COLOROP, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
    EXPECT_EQ(device_->GetTextureStageState(2, D3DTSS_TEXCOORDINDEX, &value), D3D_OK);
    EXPECT_EQ(value, 2u);
    D3DMATRIX identity{};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) {
        D3DMATRIX m{};
        EXPECT_EQ(device_->GetTransform(t, &m), D3D_OK);
        EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0) << "transform " << t;
    }
    D3DMATERIAL9 material;
    std::memset(&material, 0xff, sizeof material);
    const D3DMATERIAL9 zero{};
    EXPECT_EQ(device_->GetMaterial(&material), D3D_OK);
    EXPECT_EQ(std::memcmp(&material, &zero, sizeof material), 0);
    D3DVIEWPORT9 vp{};
    EXPECT_EQ(device_->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.X, 0u);
    EXPECT_EQ(vp.Width, 800u);
    EXPECT_EQ(vp.Height, 600u);
    EXPECT_EQ(vp.MaxZ, 1.0f);

    // Without a depth buffer, depth testing starts off.
    D3DPRESENT_PARAMETERS p = Params(false);
    IDirect3DDevice9* noDepth = nullptr;
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_NULLREF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &noDepth),
              D3D_OK);
    EXPECT_EQ(noDepth->GetRenderState(D3DRS_ZENABLE, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DZB_FALSE));
    EXPECT_EQ(noDepth->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(noDepth->Release(), 0u);
}

TEST_F(DeviceTest, StateCallsCheckTheirArguments)
{
    DWORD value = 0;
    EXPECT_EQ(device_->SetRenderState(D3DRENDERSTATETYPE(300), 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetRenderState(D3DRS_ZENABLE, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetSamplerState(16, D3DSAMP_MINFILTER, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->GetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(40), &value), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTransform(D3DTS_WORLD, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTransform(D3DTRANSFORMSTATETYPE(5), nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetMaterial(nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTexture(8, nullptr), D3DERR_INVALIDCALL);
    const D3DVIEWPORT9 outside{700, 0, 200, 100, 0.0f, 1.0f};
    EXPECT_EQ(device_->SetViewport(&outside), D3DERR_INVALIDCALL);
    const D3DVIEWPORT9 depthOutside{0, 0, 100, 100, 0.0f, 2.0f};
    EXPECT_EQ(device_->SetViewport(&depthOutside), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // Every render state below 256 is stored, applied or not.
    EXPECT_EQ(device_->SetRenderState(D3DRS_FOGENABLE, TRUE), D3D_OK);
    EXPECT_EQ(device_->GetRenderState(D3DRS_FOGENABLE, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(TRUE));
}

TEST_F(DeviceTest, ScenesDoNotNestAndDrawingNeedsOne)
{
    const Vertex v[3] = {};
    ASSERT_EQ(device_->SetFVF(kFvf), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
}

TEST_F(DeviceTest, DrawsThatWouldReadOutsideTheirBuffersFail)
{
    IDirect3DVertexBuffer9* vb = Buffer(6);
    ASSERT_NE(vb, nullptr);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(device_->CreateIndexBuffer(6 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
    const uint16_t indices[6] = {0, 1, 2, 3, 4, 5};
    std::memcpy(data, indices, sizeof indices);
    ASSERT_EQ(ib->Unlock(), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);

    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL) << "no stream";
    ASSERT_EQ(device_->SetStreamSource(0, vb, 0, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL) << "no FVF";
    ASSERT_EQ(device_->SetFVF(kFvf), D3D_OK);
    const struct {
        D3DPRIMITIVETYPE type;
        UINT start, count;
        HRESULT expected;
    } draws[] = {
        {D3DPT_TRIANGLELIST, 0, 2, D3D_OK},
        {D3DPT_TRIANGLELIST, 3, 1, D3D_OK},
        {D3DPT_TRIANGLELIST, 4, 1, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLELIST, 0, 3, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLESTRIP, 0, 4, D3D_OK},
        {D3DPT_TRIANGLEFAN, 1, 4, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLELIST, 0, 0x7fffffff, D3DERR_INVALIDCALL},
        {D3DPT_TRIANGLELIST, 0xffffffff, 1, D3DERR_INVALIDCALL},
        {D3DPRIMITIVETYPE(9), 0, 1, D3DERR_INVALIDCALL},
    };
    for (const auto& d : draws)
        EXPECT_EQ(device_->DrawPrimitive(d.type, d.start, d.count), d.expected) << d.start << " " << d.count;
    // The stream offset counts too.
    ASSERT_EQ(device_->SetStreamSource(0, vb, sizeof(Vertex), sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 2, 1), D3D_OK);

    ASSERT_EQ(device_->SetStreamSource(0, vb, 0, sizeof(Vertex)), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3DERR_INVALIDCALL) << "no indices";
    ASSERT_EQ(device_->SetIndices(ib), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 2), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 6, 0, 2), D3DERR_INVALIDCALL) << "base + 5";
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 6, 3, 1), D3D_OK) << "indices 2..4";
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, -1, 0, 6, 0, 1), D3DERR_INVALIDCALL) << "index -1";
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 4, 1), D3DERR_INVALIDCALL) << "past indices";
    // A large index written into the buffer later is caught too.
    ASSERT_EQ(ib->Lock(2, 2, &data, 0), D3D_OK);
    static_cast<uint16_t*>(data)[0] = 60000;
    ASSERT_EQ(ib->Unlock(), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 3, 1), D3D_OK);

    // User-pointer draws check their indices against the vertex range given.
    const Vertex v[3] = {};
    const uint16_t ok[3] = {4, 5, 6};
    const uint16_t bad[3] = {4, 5, 7};
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 4, 3, 1, ok, D3DFMT_INDEX16, v, sizeof(Vertex)),
              D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 4, 3, 1, bad, D3DFMT_INDEX16, v, sizeof(Vertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->EndScene(), D3D_OK);

    // They also unbind stream 0 and the indices, as Direct3D does.
    IDirect3DVertexBuffer9* stream = vb;
    UINT offset = 1, stride = 1;
    EXPECT_EQ(device_->GetStreamSource(0, &stream, &offset, &stride), D3D_OK);
    EXPECT_EQ(stream, nullptr);
    IDirect3DIndexBuffer9* bound = ib;
    EXPECT_EQ(device_->GetIndices(&bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(ib->Release(), 0u);
    EXPECT_EQ(vb->Release(), 0u);
}

TEST_F(DeviceTest, BuffersLockOnlyInsideThemselves)
{
    IDirect3DVertexBuffer9* vb = Buffer(4);
    ASSERT_NE(vb, nullptr);
    void* whole = nullptr;
    void* part = nullptr;
    EXPECT_EQ(vb->Lock(0, 0, &whole, 0), D3D_OK);
    EXPECT_EQ(vb->Lock(16, 16, &part, 0), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t*>(part) - static_cast<uint8_t*>(whole), 16);
    EXPECT_EQ(vb->Unlock(), D3D_OK);
    EXPECT_EQ(vb->Unlock(), D3D_OK);
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
    EXPECT_EQ(vb->Lock(60, 8, &part, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(part, nullptr);
    EXPECT_EQ(vb->Lock(65, 0, &part, 0), D3DERR_INVALIDCALL);
    D3DVERTEXBUFFER_DESC desc{};
    EXPECT_EQ(vb->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Size, 4 * sizeof(Vertex));
    EXPECT_EQ(desc.FVF, kFvf);
    EXPECT_EQ(vb->Release(), 0u);

    IDirect3DVertexBuffer9* tiny = nullptr;
    EXPECT_EQ(device_->CreateVertexBuffer(8, 0, kFvf, D3DPOOL_MANAGED, &tiny, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, &tiny, nullptr), D3DERR_INVALIDCALL);
    IDirect3DIndexBuffer9* ib = nullptr;
    EXPECT_EQ(device_->CreateIndexBuffer(12, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &ib, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(ib, nullptr);
}

TEST_F(DeviceTest, TexturesHaveTheirLevelsAndLockChecks)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(256, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 9u);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(texture->GetLevelDesc(8, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 1u);
    EXPECT_EQ(desc.Height, 1u);
    EXPECT_EQ(texture->GetLevelDesc(2, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 64u);
    EXPECT_EQ(desc.Height, 16u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(texture->GetLevelDesc(9, &desc), D3DERR_INVALIDCALL);

    D3DLOCKED_RECT whole{}, part{};
    EXPECT_EQ(texture->LockRect(1, &whole, nullptr, 0), D3D_OK);
    EXPECT_EQ(whole.Pitch, 128 * 4);
    EXPECT_EQ(texture->LockRect(1, &part, nullptr, 0), D3DERR_INVALIDCALL) << "already locked";
    EXPECT_EQ(texture->UnlockRect(1), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(1), D3DERR_INVALIDCALL);
    const RECT inside{4, 2, 8, 6};
    EXPECT_EQ(texture->LockRect(1, &part, &inside, 0), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t*>(part.pBits) - static_cast<uint8_t*>(whole.pBits), 2 * 128 * 4 + 4 * 4);
    EXPECT_EQ(texture->UnlockRect(1), D3D_OK);
    const RECT outside{0, 0, 129, 1};
    EXPECT_EQ(texture->LockRect(1, &part, &outside, 0), D3DERR_INVALIDCALL);
    const RECT empty{5, 5, 5, 6};
    EXPECT_EQ(texture->LockRect(1, &part, &empty, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->Release(), 0u);

    const struct {
        UINT w, h, levels;
        D3DFORMAT format;
    } bad[] = {{0, 4, 1, D3DFMT_A8R8G8B8},
               {4, 4, 4, D3DFMT_A8R8G8B8},
               {4, 4, 1, D3DFMT_DXT1},
               {1u << 20, 4, 1, D3DFMT_A8R8G8B8}};
    for (const auto& b : bad) {
        IDirect3DTexture9* t = reinterpret_cast<IDirect3DTexture9*>(1);
        EXPECT_EQ(device_->CreateTexture(b.w, b.h, b.levels, 0, b.format, D3DPOOL_MANAGED, &t, nullptr),
                  D3DERR_INVALIDCALL);
        EXPECT_EQ(t, nullptr);
    }
    for (D3DFORMAT format :
         {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8, D3DFMT_L8}) {
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, format, D3DPOOL_SYSTEMMEM, &t, nullptr), D3D_OK) << format;
        if (t)
            t->Release();
    }
}

TEST_F(DeviceTest, BindingsHoldReferencesAndResourcesOutliveTheDevice)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    EXPECT_EQ(texture->AddRef(), 3u) << "ours, the binding's, this one";
    EXPECT_EQ(texture->Release(), 2u);
    IDirect3DBaseTexture9* bound = nullptr;
    EXPECT_EQ(device_->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, texture);
    EXPECT_EQ(bound->Release(), 2u);

    IDirect3DDevice9* owner = nullptr;
    EXPECT_EQ(texture->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device_);
    EXPECT_EQ(owner->Release(), 1u);
    IDirect3D9* d3d = nullptr;
    EXPECT_EQ(device_->GetDirect3D(&d3d), D3D_OK);
    EXPECT_EQ(d3d, d3d_);
    EXPECT_EQ(d3d->Release(), 2u) << "the device holds one";

    IDirect3DVertexBuffer9* vb = Buffer(3);
    ASSERT_EQ(device_->SetStreamSource(0, vb, 0, sizeof(Vertex)), D3D_OK);

    // The last device reference drops the bindings; the resources stay usable.
    EXPECT_EQ(device_->Release(), 0u);
    device_ = nullptr;
    EXPECT_EQ(texture->AddRef(), 2u);
    EXPECT_EQ(texture->Release(), 1u);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->Release(), 0u);
    EXPECT_EQ(vb->Release(), 0u);
}

TEST_F(DeviceTest, ResetChecksItsParametersAndRestoresDefaults)
{
    EXPECT_EQ(device_->Reset(nullptr), D3DERR_INVALIDCALL);
    D3DPRESENT_PARAMETERS bad = Params();
    bad.SwapEffect = D3DSWAPEFFECT(7);
    EXPECT_EQ(device_->Reset(&bad), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, 0xffffffff), D3D_OK);
    ASSERT_EQ(device_->SetFVF(kFvf), D3D_OK);
    D3DPRESENT_PARAMETERS p = Params();
    ASSERT_EQ(device_->Reset(&p), D3D_OK);
    DWORD value = 1;
    EXPECT_EQ(device_->GetRenderState(D3DRS_AMBIENT, &value), D3D_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(device_->GetFVF(&value), D3D_OK);
    EXPECT_EQ(value, 0u);
}

}  // namespace
