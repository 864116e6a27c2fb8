#include "d3dx9/sprite/sprite.h"

#include "recording_device/recording_device.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testsupport::RecordingDevice;
using Vertex = platform::d3dx9::Sprite::Vertex;

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(D3DXCreateSprite(&device_, &sprite_), D3D_OK);
        // The HP bar image: 140 × 30 rounded up to 256 × 32.
        ASSERT_EQ(device_.CreateTexture(256, 32, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr), D3D_OK);
        device_.ClearCalls();
    }
    void TearDown() override
    {
        if (sprite_)
            sprite_->Release();
        if (texture_)
            texture_->Release();
        EXPECT_EQ(device_.LiveResources(), 0);
    }

    // The vertices of the n-th DrawPrimitiveUP call. The sprite keeps its
    // vertex storage between frames, so the recorded pointer is still valid.
    std::vector<Vertex> DrawnVertices(size_t n = 0) const
    {
        const auto draws = device_.CallsNamed("DrawPrimitiveUP");
        if (n >= draws.size())
            return {};
        const auto* v = static_cast<const Vertex*>(draws[n].object);
        return std::vector<Vertex>(v, v + size_t(draws[n].args[1]) * 3);
    }

    RecordingDevice device_;
    ID3DXSprite* sprite_ = nullptr;
    IDirect3DTexture9* texture_ = nullptr;
};

DWORD StageState(IDirect3DDevice9& device, DWORD stage, D3DTEXTURESTAGESTATETYPE type)
{
    DWORD value = 0;
    device.GetTextureStageState(stage, type, &value);
    return value;
}

bool IsIdentity(const D3DMATRIX& m)
{
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return std::memcmp(&m, &identity, sizeof(D3DMATRIX)) == 0;
}

TEST_F(SpriteTest, BeginWithAlphaBlendSetsTheSpriteStatesAndLeavesDepthAlone)
{
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    const struct {
        D3DRENDERSTATETYPE state;
        DWORD value;
    } renderStates[] = {
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_ALPHATESTENABLE, TRUE},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_LIGHTING, FALSE},
        {D3DRS_FOGENABLE, FALSE},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
    };
    for (const auto& s : renderStates) EXPECT_EQ(device_.RenderState(s.state), s.value) << "render state " << s.state;

    const struct {
        DWORD stage;
        D3DTEXTURESTAGESTATETYPE type;
        DWORD value;
    } stageStates[] = {
        {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
        {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
        {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
    };
    for (const auto& s : stageStates)
        EXPECT_EQ(StageState(device_, s.stage, s.type), s.value) << "stage " << s.stage << " state " << s.type;

    EXPECT_EQ(device_.SamplerState(0, D3DSAMP_ADDRESSU), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(device_.SamplerState(0, D3DSAMP_ADDRESSV), DWORD(D3DTADDRESS_CLAMP));
    EXPECT_EQ(device_.SamplerState(0, D3DSAMP_MINFILTER), DWORD(D3DTEXF_LINEAR));
    EXPECT_EQ(device_.SamplerState(0, D3DSAMP_MAGFILTER), DWORD(D3DTEXF_LINEAR));
    EXPECT_TRUE(IsIdentity(device_.Transform(D3DTS_WORLD)));
    EXPECT_TRUE(IsIdentity(device_.Transform(D3DTS_VIEW)));

    for (const auto& call : device_.CallsNamed("SetRenderState")) {
        const auto state = D3DRENDERSTATETYPE(call.args[0]);
        EXPECT_TRUE(state != D3DRS_ZENABLE && state != D3DRS_ZWRITEENABLE && state != D3DRS_ZFUNC)
            << "depth state " << state << " changed";
    }
    EXPECT_EQ(sprite_->End(), D3D_OK);
}

TEST_F(SpriteTest, ProjectionMakesSpriteCoordinatesBackBufferPixels)
{
    // Sprite point p lands at Direct3D screen position p - 0.5: the edge
    // between pixels, so a quad from x to x + w covers pixels x .. x + w - 1.
    const D3DVIEWPORT9 viewports[] = {{0, 0, 800, 600, 0.0f, 1.0f}, {100, 50, 400, 300, 0.0f, 1.0f}};
    for (const D3DVIEWPORT9& vp : viewports) {
        device_.SetViewport(&vp);
        ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
        const D3DXMATRIX projection = device_.Transform(D3DTS_PROJECTION);
        for (const D3DXVECTOR3& p : {D3DXVECTOR3(0, 550, 0), D3DXVECTOR3(140, 565, 0), D3DXVECTOR3(330, 10, 0)}) {
            D3DXVECTOR3 ndc;
            D3DXVec3TransformCoord(&ndc, &p, &projection);
            const float screenX = float(vp.X) + (ndc.x + 1.0f) * 0.5f * float(vp.Width);
            const float screenY = float(vp.Y) + (1.0f - ndc.y) * 0.5f * float(vp.Height);
            EXPECT_NEAR(screenX, p.x - 0.5f, 1e-3f);
            EXPECT_NEAR(screenY, p.y - 0.5f, 1e-3f);
            EXPECT_NEAR(ndc.z, 0.0f, 1e-6f);
        }
        ASSERT_EQ(sprite_->End(), D3D_OK);
    }
}

TEST_F(SpriteTest, HpBarStripsBecomeQuadsWithTexelRectangleCoordinates)
{
    const RECT background{0, 15, 140, 30};
    const RECT current{0, 0, 100, 15};
    const D3DXVECTOR3 position(0, 550, 0);
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    ASSERT_EQ(sprite_->Draw(texture_, &background, nullptr, &position, 0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(sprite_->Draw(texture_, &current, nullptr, &position, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(device_.Count("DrawPrimitiveUP"), 0u) << "Draw only queues";
    ASSERT_EQ(sprite_->End(), D3D_OK);

    // One batch for the one texture: two quads of two triangles.
    const auto draws = device_.CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{D3DPT_TRIANGLELIST, 4, sizeof(Vertex)}));
    const auto fvf = device_.CallsNamed("SetFVF");
    ASSERT_FALSE(fvf.empty());
    EXPECT_EQ(fvf.front().args[0], double(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1));
    const auto textures = device_.CallsNamed("SetTexture");
    ASSERT_FALSE(textures.empty());
    EXPECT_EQ(textures.front().object, texture_);

    const std::vector<Vertex> v = DrawnVertices();
    ASSERT_EQ(v.size(), 12u);
    // Triangles (a, b, c) and (a, c, d) of the quad a-b-c-d.
    const Vertex expected[] = {
        {0, 550, 0, 0xFFFFFFFF, 0, 15 / 32.0f},
        {140, 550, 0, 0xFFFFFFFF, 140 / 256.0f, 15 / 32.0f},
        {140, 565, 0, 0xFFFFFFFF, 140 / 256.0f, 30 / 32.0f},
        {0, 550, 0, 0xFFFFFFFF, 0, 15 / 32.0f},
        {140, 565, 0, 0xFFFFFFFF, 140 / 256.0f, 30 / 32.0f},
        {0, 565, 0, 0xFFFFFFFF, 0, 30 / 32.0f},
    };
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, expected[i].x);
        EXPECT_FLOAT_EQ(v[i].y, expected[i].y);
        EXPECT_FLOAT_EQ(v[i].z, expected[i].z);
        EXPECT_EQ(v[i].color, expected[i].color);
        EXPECT_FLOAT_EQ(v[i].u, expected[i].u);
        EXPECT_FLOAT_EQ(v[i].v, expected[i].v);
    }
    EXPECT_FLOAT_EQ(v[7].x, 100.0f);
    EXPECT_FLOAT_EQ(v[8].y, 565.0f);
    EXPECT_FLOAT_EQ(v[8].v, 15 / 32.0f);
}

TEST_F(SpriteTest, RectangleCentreAndPositionCases)
{
    const struct {
        const char* name;
        bool hasRect;
        RECT rect;
        D3DXVECTOR3 center;
        D3DXVECTOR3 position;
        float x0, y0, x1, y1, u0, v0, u1, v1;
    } cases[] = {
        {"null rect is the whole texture", false, {}, {0, 0, 0}, {10, 20, 0}, 10, 20, 266, 52, 0, 0, 1, 1},
        {"centre shifts the quad",
         true,
         {0, 0, 16, 8},
         {8, 4, 0},
         {100, 100, 0},
         92,
         96,
         108,
         104,
         0,
         0,
         16 / 256.0f,
         8 / 32.0f},
        {"inverted rect extends left",
         true,
         {0, 0, -5, 15},
         {0, 0, 0},
         {330, 10, 0},
         330,
         10,
         325,
         25,
         0,
         0,
         -5 / 256.0f,
         15 / 32.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device_.ClearCalls();
        ASSERT_EQ(sprite_->Begin(0), D3D_OK);
        ASSERT_EQ(sprite_->Draw(texture_, c.hasRect ? &c.rect : nullptr, &c.center, &c.position, 0x80402010), D3D_OK);
        ASSERT_EQ(sprite_->End(), D3D_OK);
        const std::vector<Vertex> v = DrawnVertices();
        ASSERT_EQ(v.size(), 6u);
        EXPECT_FLOAT_EQ(v[0].x, c.x0);
        EXPECT_FLOAT_EQ(v[0].y, c.y0);
        EXPECT_FLOAT_EQ(v[2].x, c.x1);
        EXPECT_FLOAT_EQ(v[2].y, c.y1);
        EXPECT_FLOAT_EQ(v[0].u, c.u0);
        EXPECT_FLOAT_EQ(v[0].v, c.v0);
        EXPECT_FLOAT_EQ(v[2].u, c.u1);
        EXPECT_FLOAT_EQ(v[2].v, c.v1);
        EXPECT_EQ(v[5].color, 0x80402010u);
    }
}

TEST_F(SpriteTest, EmptyRectangleDrawsNothing)
{
    const RECT empty{0, 0, 0, 15};  // an HP bar with 0 hit points
    const D3DXVECTOR3 position(0, 550, 0);
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    EXPECT_EQ(sprite_->Draw(texture_, &empty, nullptr, &position, 0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(sprite_->End(), D3D_OK);
    EXPECT_EQ(device_.Count("DrawPrimitiveUP"), 0u);
}

// Every state a sprite could touch, read through the device interface.
struct Snapshot {
    std::vector<DWORD> values;
    std::vector<D3DMATRIX> transforms;
    IDirect3DBaseTexture9* texture = nullptr;
    IDirect3DVertexBuffer9* stream = nullptr;
    UINT offset = 0, stride = 0;
    D3DVIEWPORT9 viewport{};

    explicit Snapshot(RecordingDevice& device)
    {
        for (DWORD s = 0; s <= D3DRS_BLENDOPALPHA; ++s) values.push_back(device.RenderState(D3DRENDERSTATETYPE(s)));
        for (DWORD stage = 0; stage < 2; ++stage)
            for (DWORD t = 1; t <= D3DTSS_CONSTANT; ++t)
                values.push_back(StageState(device, stage, D3DTEXTURESTAGESTATETYPE(t)));
        for (DWORD t = 1; t <= D3DSAMP_DMAPOFFSET; ++t)
            values.push_back(device.SamplerState(0, D3DSAMPLERSTATETYPE(t)));
        DWORD fvf = 0;
        device.GetFVF(&fvf);
        values.push_back(fvf);
        for (auto t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) transforms.push_back(device.Transform(t));
        texture = device.BoundTexture(0);
        device.GetStreamSource(0, &stream, &offset, &stride);
        if (stream)
            stream->Release();
        device.GetViewport(&viewport);
    }
    bool operator==(const Snapshot& o) const
    {
        return values == o.values && texture == o.texture && stream == o.stream && offset == o.offset &&
               stride == o.stride && std::memcmp(&viewport, &o.viewport, sizeof viewport) == 0 &&
               std::memcmp(transforms.data(), o.transforms.data(), sizeof(D3DMATRIX) * 3) == 0;
    }
};

TEST_F(SpriteTest, EndRestoresTheStateOfTheDeviceBeforeBegin)
{
    // A scene's state in the middle of a frame.
    IDirect3DTexture9* terrain = nullptr;
    ASSERT_EQ(device_.CreateTexture(64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &terrain, nullptr), D3D_OK);
    IDirect3DVertexBuffer9* buffer = nullptr;
    ASSERT_EQ(device_.CreateVertexBuffer(240, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
    device_.SetRenderState(D3DRS_LIGHTING, TRUE);
    device_.SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device_.SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device_.SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device_.SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_MIRROR);
    device_.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
    D3DXMATRIX world, view, projection;
    D3DXMatrixTranslation(&world, 1, 2, 3);
    D3DXMatrixRotationY(&view, 0.5f);
    D3DXMatrixScaling(&projection, 2, 3, 4);
    device_.SetTransform(D3DTS_WORLD, &world);
    device_.SetTransform(D3DTS_VIEW, &view);
    device_.SetTransform(D3DTS_PROJECTION, &projection);
    device_.SetTexture(0, terrain);
    device_.SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    device_.SetStreamSource(0, buffer, 0, 24);
    const Snapshot before(device_);

    const RECT rect{0, 15, 140, 30};
    const D3DXVECTOR3 position(0, 550, 0);
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    EXPECT_FALSE(Snapshot(device_) == before);
    ASSERT_EQ(sprite_->Draw(texture_, &rect, nullptr, &position, 0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(sprite_->End(), D3D_OK);
    EXPECT_TRUE(Snapshot(device_) == before);

    device_.SetTexture(0, nullptr);
    device_.SetStreamSource(0, nullptr, 0, 0);
    terrain->Release();
    buffer->Release();
}

TEST_F(SpriteTest, DoNotSaveStateLeavesTheSpriteStates)
{
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_DONOTSAVESTATE), D3D_OK);
    ASSERT_EQ(sprite_->End(), D3D_OK);
    EXPECT_EQ(device_.RenderState(D3DRS_LIGHTING), DWORD(FALSE));
    EXPECT_EQ(device_.RenderState(D3DRS_CULLMODE), DWORD(D3DCULL_NONE));
    EXPECT_EQ(device_.Count("GetRenderState"), 0u);
    EXPECT_EQ(device_.Count("GetTexture"), 0u);
}

TEST_F(SpriteTest, FlagsChooseWhichStatesBeginTouches)
{
    const struct {
        DWORD flags;
        bool blendSet, statesSet, transformsSet;
    } cases[] = {
        {0, false, true, true},
        {D3DXSPRITE_ALPHABLEND, true, true, true},
        {D3DXSPRITE_ALPHABLEND | D3DXSPRITE_DONOTMODIFY_RENDERSTATE, false, false, true},
        {D3DXSPRITE_ALPHABLEND | D3DXSPRITE_OBJECTSPACE, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        device_.ClearCalls();
        ASSERT_EQ(sprite_->Begin(c.flags), D3D_OK);
        bool blend = false;
        for (const auto& call : device_.CallsNamed("SetRenderState"))
            blend = blend || call.args[0] == D3DRS_ALPHABLENDENABLE;
        EXPECT_EQ(blend, c.blendSet);
        EXPECT_EQ(device_.Count("SetRenderState") > 0, c.statesSet);
        EXPECT_EQ(device_.Count("SetSamplerState") > 0, c.statesSet);
        EXPECT_EQ(device_.Count("SetTransform") > 0, c.transformsSet);
        ASSERT_EQ(sprite_->End(), D3D_OK);
    }
}

TEST_F(SpriteTest, MisuseIsRefused)
{
    const D3DXVECTOR3 position(0, 0, 0);
    EXPECT_EQ(sprite_->Draw(texture_, nullptr, nullptr, &position, 0xFFFFFFFF), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->Flush(), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    EXPECT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->Draw(nullptr, nullptr, nullptr, &position, 0xFFFFFFFF), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->End(), D3D_OK);
    EXPECT_EQ(device_.Count("DrawPrimitiveUP"), 0u);

    ID3DXSprite* other = reinterpret_cast<ID3DXSprite*>(&device_);
    EXPECT_EQ(D3DXCreateSprite(nullptr, &other), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateSprite(&device_, nullptr), D3DERR_INVALIDCALL);
}

TEST_F(SpriteTest, ReferencesToTheDeviceAndQueuedTextures)
{
    const ULONG deviceRefs = device_.AddRef() - 1;
    device_.Release();
    IDirect3DDevice9* fromSprite = nullptr;
    ASSERT_EQ(sprite_->GetDevice(&fromSprite), D3D_OK);
    EXPECT_EQ(fromSprite, &device_);
    EXPECT_EQ(fromSprite->Release(), deviceRefs);
    EXPECT_EQ(sprite_->AddRef(), 2u);
    EXPECT_EQ(sprite_->Release(), 1u);

    // A texture released by its owner while queued is still drawn, then freed.
    IDirect3DTexture9* temporary = nullptr;
    ASSERT_EQ(device_.CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &temporary, nullptr), D3D_OK);
    ASSERT_EQ(sprite_->Begin(0), D3D_OK);
    ASSERT_EQ(sprite_->Draw(temporary, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3D_OK);
    const int live = device_.LiveResources();
    temporary->Release();
    EXPECT_EQ(device_.LiveResources(), live);
    ASSERT_EQ(sprite_->End(), D3D_OK);
    EXPECT_EQ(device_.LiveResources(), live - 1);

    sprite_->Release();
    sprite_ = nullptr;
    EXPECT_EQ(device_.AddRef() - 1, deviceRefs - 1);
    device_.Release();
}

TEST_F(SpriteTest, AFullQueueFlushesOnItsOwnAndTextureChangesSplitBatches)
{
    IDirect3DTexture9* other = nullptr;
    ASSERT_EQ(device_.CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &other, nullptr), D3D_OK);
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    const size_t total = platform::d3dx9::Sprite::kQueueCapacity + 10;
    for (size_t i = 0; i < total; ++i)
        ASSERT_EQ(sprite_->Draw(texture_, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(sprite_->Draw(other, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3D_OK);
    ASSERT_EQ(sprite_->End(), D3D_OK);
    const auto draws = device_.CallsNamed("DrawPrimitiveUP");
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].args[1], 2.0 * platform::d3dx9::Sprite::kQueueCapacity);
    EXPECT_EQ(draws[1].args[1], 20.0);
    EXPECT_EQ(draws[2].args[1], 2.0);
    other->Release();
}

TEST_F(SpriteTest, LostDeviceDropsTheBatch)
{
    ASSERT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    ASSERT_EQ(sprite_->Draw(texture_, nullptr, nullptr, nullptr, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(sprite_->OnLostDevice(), D3D_OK);
    EXPECT_EQ(sprite_->OnResetDevice(), D3D_OK);
    EXPECT_EQ(device_.Count("DrawPrimitiveUP"), 0u);
    EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    EXPECT_EQ(sprite_->End(), D3D_OK);
}

}  // namespace
