#include "colour_near.h"
#include "d3d9/device_testing.h"
#include "sdl/sdl_window.h"

#include <SDL.h>
#include <d3d9.h>
#include <d3dx9.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct ColourVertex {
    float x, y, z;
    D3DCOLOR colour;
};
constexpr DWORD kColourFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

struct PlainVertex {
    float x, y, z;
};
constexpr DWORD kPlainFvf = D3DFVF_XYZ;

struct TexturedVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
constexpr DWORD kTexturedFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(sizeof(TexturedVertex) == 24, "terrain-like vertex");

struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

constexpr D3DCOLOR kRed = 0xffff0000;
constexpr D3DCOLOR kGreen = 0xff00ff00;
constexpr D3DCOLOR kBlue = 0xff0000ff;
constexpr D3DCOLOR kBlack = 0xff000000;
constexpr D3DCOLOR kWhite = 0xffffffff;

D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

D3DMATRIX Translation(float x, float y, float z)
{
    D3DMATRIX m = Identity();
    m._41 = x;
    m._42 = y;
    m._43 = z;
    return m;
}

D3DMATRIX Scaling(float s)
{
    D3DMATRIX m = Identity();
    m._11 = m._22 = m._33 = s;
    return m;
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            for (int k = 0; k < 4; ++k) out.m[i][j] += a.m[i][k] * b.m[k][j];
        }
    }
    return out;
}

// Left-handed perspective projection, Direct3D style.
D3DMATRIX PerspectiveFovLH(float fovy, float aspect, float zn, float zf)
{
    const float yScale = 1.0f / std::tan(fovy / 2);
    D3DMATRIX m{};
    m._11 = yScale / aspect;
    m._22 = yScale;
    m._33 = zf / (zf - zn);
    m._34 = 1.0f;
    m._43 = -zn * zf / (zf - zn);
    return m;
}

// Maps back-buffer pixel coordinates (x right, y down) at z to clip space.
D3DMATRIX PixelProjection()
{
    D3DMATRIX m = Identity();
    m._11 = 2.0f / 800;
    m._22 = -2.0f / 600;
    m._41 = -1.0f;
    m._42 = 1.0f;
    return m;
}

// The render tests allow each channel 2 steps of rounding unless they say otherwise.
::testing::AssertionResult Near(D3DCOLOR actual, D3DCOLOR expected, int tolerance = 2)
{
    return testsupport::Near(actual, expected, tolerance);
}

// The path the tests are asked to draw with (VALDRUNE_GL, which --path=
// sets), or "" for the platform's own choice.
std::string WantedPath()
{
    const char* path = std::getenv("VALDRUNE_GL");
    return path ? path : "";
}

// With --frames=DIR, each test's last frame on the fixed-function path is
// kept in DIR, and the shader paths' last frames are compared with it: at
// most 0.5 % of the pixels may differ by more than the tests' rounding.
std::string g_framesDir;

struct Frame {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;
};

std::string FramePath(const char* test)
{
    return g_framesDir.empty() ? "" : g_framesDir + "/" + test + ".frame";
}

// The frame as its two 32-bit sizes, then its pixels deflated.
bool WriteFrame(const std::string& path, const Frame& frame)
{
    const uLong bytes = uLong(frame.pixels.size() * 4);
    uLongf size = compressBound(bytes);
    std::vector<Bytef> packed(size);
    if (compress2(packed.data(), &size, reinterpret_cast<const Bytef*>(frame.pixels.data()), bytes, 1) != Z_OK)
        return false;
    FILE* file = std::fopen((path + ".part").c_str(), "wb");
    if (!file)
        return false;
    const uint32_t sizes[2] = {frame.width, frame.height};
    const bool written =
        std::fwrite(sizes, sizeof sizes, 1, file) == 1 && std::fwrite(packed.data(), 1, size, file) == size;
    return std::fclose(file) == 0 && written && std::rename((path + ".part").c_str(), path.c_str()) == 0;
}

bool ReadFrame(const std::string& path, Frame& frame)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    uint32_t sizes[2] = {};
    std::vector<Bytef> packed;
    const bool sized = std::fread(sizes, sizeof sizes, 1, file) == 1 && sizes[0] <= 4096 && sizes[1] <= 4096;
    Bytef chunk[65536];
    for (size_t n; sized && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        packed.insert(packed.end(), chunk, chunk + n);
    std::fclose(file);
    if (!sized)
        return false;
    frame.width = sizes[0];
    frame.height = sizes[1];
    frame.pixels.assign(size_t(frame.width) * frame.height, 0);
    uLongf size = uLongf(frame.pixels.size() * 4);
    return uncompress(reinterpret_cast<Bytef*>(frame.pixels.data()), &size, packed.data(), uLong(packed.size())) ==
               Z_OK &&
           size == frame.pixels.size() * 4;
}

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
        params_ = DefaultParams();
        if (FAILED(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &params_, &device_))) {
            GTEST_SKIP() << "no OpenGL context can be made here";
        }
        // A path that cannot be had here falls back to another, which is
        // not the one these tests are run for.
        path_ = platform::d3d9::DescribeRenderer(device_);
        path_ = path_.substr(0, path_.find(' '));
        if (!WantedPath().empty() && path_ != WantedPath())
            GTEST_SKIP() << "VALDRUNE_GL=" << WantedPath() << " cannot be had here: the device draws with "
                         << platform::d3d9::DescribeRenderer(device_);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
    }

    void TearDown() override
    {
        if (device_ && !IsSkipped())
            KeepOrCompareFrame();
        if (device_) {
            EXPECT_EQ(device_->Release(), 0u);
        }
        if (d3d_)
            d3d_->Release();
    }

    static D3DPRESENT_PARAMETERS DefaultParams()
    {
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 800;
        p.BackBufferHeight = 600;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.Windowed = TRUE;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D16;
        p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        return p;
    }

    // A pixel of the back buffer of `device`, or of the test's device.
    D3DCOLOR Pixel(UINT x, UINT y, IDirect3DDevice9* device = nullptr)
    {
        std::vector<uint32_t> pixels;
        UINT w = 0, h = 0;
        EXPECT_TRUE(platform::d3d9::ReadBackBuffer(device ? device : device_, pixels, w, h));
        if (x >= w || y >= h)
            return 0;
        return pixels[size_t(y) * w + x];
    }

    // A rectangle in clip space, both triangles clockwise on screen.
    template <class Vertex>
    static void Quad(Vertex out[6], Vertex tl, Vertex tr, Vertex bl, Vertex br)
    {
        out[0] = tl;
        out[1] = tr;
        out[2] = bl;
        out[3] = bl;
        out[4] = tr;
        out[5] = br;
    }

    void DrawColourQuad(float x0, float y0, float x1, float y1, float z, D3DCOLOR colour)
    {
        ColourVertex v[6];
        Quad<ColourVertex>(v, {x0, y1, z, colour}, {x1, y1, z, colour}, {x0, y0, z, colour}, {x1, y0, z, colour});
        ASSERT_EQ(device_->SetFVF(kColourFvf), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(ColourVertex)), D3D_OK);
    }

    void DrawPlainQuad(float x0, float y0, float x1, float y1, float z)
    {
        PlainVertex v[6];
        Quad<PlainVertex>(v, {x0, y1, z}, {x1, y1, z}, {x0, y0, z}, {x1, y0, z});
        ASSERT_EQ(device_->SetFVF(kPlainFvf), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(PlainVertex)), D3D_OK);
    }

    void DrawTexturedQuad(D3DCOLOR colour)
    {
        TexturedVertex v[6];
        Quad<TexturedVertex>(v, {-1, 1, 0.5f, colour, 0, 0}, {1, 1, 0.5f, colour, 1, 0}, {-1, -1, 0.5f, colour, 0, 1},
                             {1, -1, 0.5f, colour, 1, 1});
        ASSERT_EQ(device_->SetFVF(kTexturedFvf), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(TexturedVertex)), D3D_OK);
    }

    // A texture whose rows each hold one colour, top row first.
    IDirect3DTexture9* RowTexture(D3DFORMAT format, std::vector<D3DCOLOR> rows)
    {
        IDirect3DTexture9* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(2, UINT(rows.size()), 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr),
                  D3D_OK);
        if (!texture)
            return nullptr;
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (size_t y = 0; y < rows.size(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            row[0] = row[1] = rows[y];
        }
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    void SetMaterial(D3DCOLORVALUE diffuse, D3DCOLORVALUE ambient, D3DCOLORVALUE emissive)
    {
        D3DMATERIAL9 m{};
        m.Diffuse = diffuse;
        m.Ambient = ambient;
        m.Emissive = emissive;
        ASSERT_EQ(device_->SetMaterial(&m), D3D_OK);
    }

    // The fixed-function path keeps its last frame; a shader path compares
    // its own with it, when it is there.
    void KeepOrCompareFrame()
    {
        const std::string path = FramePath(::testing::UnitTest::GetInstance()->current_test_info()->name());
        if (path.empty())
            return;
        Frame frame;
        ASSERT_TRUE(platform::d3d9::ReadBackBuffer(device_, frame.pixels, frame.width, frame.height));
        if (path_ == "compat") {
            EXPECT_TRUE(WriteFrame(path, frame)) << path;
            return;
        }
        Frame compat;
        if (!ReadFrame(path, compat)) {
            std::printf("no frame of the fixed-function path to compare with in %s\n", path.c_str());
            return;
        }
        ASSERT_EQ(frame.width, compat.width);
        ASSERT_EQ(frame.height, compat.height);
        size_t differing = 0;
        for (size_t i = 0; i < frame.pixels.size(); ++i) differing += !Near(frame.pixels[i], compat.pixels[i]);
        EXPECT_LE(differing * 200, frame.pixels.size())
            << differing << " of " << frame.pixels.size() << " pixels differ from the fixed-function path's";
        std::printf("%zu of %zu pixels differ from the fixed-function path's\n", differing, frame.pixels.size());
    }

    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    D3DPRESENT_PARAMETERS params_{};
    std::string path_;  // the path the device draws with: "compat", "core" or "es"
};

TEST_F(RenderTest, ClearFillsTheViewportOrTheGivenRectangles)
{
    EXPECT_TRUE(Near(Pixel(400, 300), kBlack));
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(Near(Pixel(400, 300), kRed));
    EXPECT_TRUE(Near(Pixel(0, 0), kRed));
    const D3DRECT rect{100, 50, 200, 150};
    ASSERT_EQ(device_->Clear(1, &rect, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(Near(Pixel(150, 100), kBlue));
    EXPECT_TRUE(Near(Pixel(100, 50), kBlue));
    EXPECT_TRUE(Near(Pixel(99, 100), kRed));
    EXPECT_TRUE(Near(Pixel(150, 150), kRed));
    D3DVIEWPORT9 vp{400, 300, 400, 300, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
    EXPECT_TRUE(Near(Pixel(600, 450), kGreen));
    EXPECT_TRUE(Near(Pixel(399, 299), kRed));
}

struct LightingCase {
    const char* name;
    BOOL lighting;
    bool vertexColour;
    D3DCOLOR ambient;  // D3DRS_AMBIENT
    D3DCOLOR expected;
};

TEST_F(RenderTest, VertexColourFollowsLightingRules)
{
    // Material: diffuse yellow, ambient blue-ish, emissive dark red; vertex colour green.
    const LightingCase cases[] = {
        {"lit, white ambient: emissive + material ambient", TRUE, true, 0xffffffff, 0xff3300cc},
        {"lit, no global ambient: emissive only", TRUE, true, 0x00000000, 0xff330000},
        {"lit, half ambient scales the material ambient", TRUE, false, 0xff808080, 0xff330066},
        {"unlit: the vertex colour", FALSE, true, 0xffffffff, kGreen},
        {"unlit without a vertex colour: white", FALSE, false, 0xffffffff, kWhite},
    };
    SetMaterial({1, 1, 0, 1}, {0, 0, 0.8f, 1}, {0.2f, 0, 0, 1});
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    for (const LightingCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, c.lighting), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, c.ambient), D3D_OK);
        if (c.vertexColour)
            DrawColourQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kGreen);
        else
            DrawPlainQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
        EXPECT_TRUE(Near(Pixel(400, 300), c.expected)) << std::hex << Pixel(400, 300);
    }
}

TEST_F(RenderTest, LitAlphaComesFromTheDiffuseSource)
{
    // Blending the quad over black shows its alpha in the colour.
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, 0xffffffff), D3D_OK);
    SetMaterial({1, 1, 1, 0.25f}, {1, 1, 1, 1}, {0, 0, 0, 0});
    DrawColourQuad(-1, -1, 0, 1, 0.5f, 0x80000000);  // left half: vertex alpha 0x80
    DrawPlainQuad(0, -1, 1, 1, 0.5f);                // right half: material diffuse alpha 0.25
    EXPECT_TRUE(Near(Pixel(200, 300), 0xff808080, 3)) << std::hex << Pixel(200, 300);
    EXPECT_TRUE(Near(Pixel(600, 300), 0xff404040, 3)) << std::hex << Pixel(600, 300);
}

TEST_F(RenderTest, StageZeroModulatesTextureColourAndTakesTextureAlpha)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA), D3D_OK);
    struct Case {
        const char* name;
        D3DFORMAT format;
        D3DCOLOR texel;
        D3DCOLOR vertex;
        D3DCOLOR expected;
    } cases[] = {
        {"opaque texel times the vertex colour", D3DFMT_A8R8G8B8, 0xff80ff40, 0x10ffff00, 0xff80ff00},
        {"texel alpha, not vertex alpha", D3DFMT_A8R8G8B8, 0x80ffffff, 0xffffffff, 0xff808080},
        {"X8R8G8B8 samples alpha 1", D3DFMT_X8R8G8B8, 0x00ff0000, 0xffffffff, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0), D3D_OK);
        IDirect3DTexture9* texture = RowTexture(c.format, {c.texel, c.texel});
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
        DrawTexturedQuad(c.vertex);
        EXPECT_TRUE(Near(Pixel(400, 300), c.expected, 3)) << std::hex << Pixel(400, 300);
        ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
        texture->Release();
    }
    // No texture: the vertex colour as it is.
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE), D3D_OK);
    DrawTexturedQuad(0xff2040c0);
    EXPECT_TRUE(Near(Pixel(400, 300), 0xff2040c0));
}

TEST_F(RenderTest, TextureRowZeroIsAtVZero)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    IDirect3DTexture9* texture = RowTexture(D3DFMT_A8R8G8B8, {kRed, kBlue});
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    DrawTexturedQuad(kWhite);
    EXPECT_TRUE(Near(Pixel(400, 150), kRed));
    EXPECT_TRUE(Near(Pixel(400, 450), kBlue));
    // Linear filtering with clamping blends towards the middle only.
    ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP), D3D_OK);
    DrawTexturedQuad(kWhite);
    EXPECT_TRUE(Near(Pixel(400, 10), kRed, 3));
    EXPECT_TRUE(Near(Pixel(400, 300), 0xff800080, 4)) << std::hex << Pixel(400, 300);
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    texture->Release();
}

TEST_F(RenderTest, AddressModesDecideWhatLiesBeyondTheTexture)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(locked.pBits)[0] = kRed;
    static_cast<uint32_t*>(locked.pBits)[1] = kBlue;
    ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_BORDERCOLOR, kGreen), D3D_OK);
    // u runs from 0 at the left edge to 2 at the right: x = 500 is u 1.25, x = 700 is u 1.75.
    TexturedVertex v[6];
    Quad<TexturedVertex>(v, {-1, 1, 0.5f, kWhite, 0, 0}, {1, 1, 0.5f, kWhite, 2, 0}, {-1, -1, 0.5f, kWhite, 0, 1},
                         {1, -1, 0.5f, kWhite, 2, 1});
    const struct {
        DWORD mode;
        D3DCOLOR at125, at175;
    } cases[] = {{D3DTADDRESS_WRAP, kRed, kBlue},
                 {D3DTADDRESS_MIRROR, kBlue, kRed},
                 {D3DTADDRESS_CLAMP, kBlue, kBlue},
                 {D3DTADDRESS_BORDER, kGreen, kGreen}};
    ASSERT_EQ(device_->SetFVF(kTexturedFvf), D3D_OK);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_ADDRESSU, c.mode), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(TexturedVertex)), D3D_OK);
        EXPECT_TRUE(Near(Pixel(100, 300), kRed));
        EXPECT_TRUE(Near(Pixel(500, 300), c.at125)) << std::hex << Pixel(500, 300);
        EXPECT_TRUE(Near(Pixel(700, 300), c.at175)) << std::hex << Pixel(700, 300);
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    texture->Release();
}

TEST_F(RenderTest, MipFilterChoosesTheLevelForAMinifiedTexture)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 4u);
    const D3DCOLOR levels[4] = {kRed, kGreen, kBlue, kWhite};
    for (UINT level = 0; level < 4; ++level) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        const UINT size = 8 >> level;
        for (UINT y = 0; y < size; ++y) {
            for (UINT x = 0; x < size; ++x)
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = levels[level];
        }
        ASSERT_EQ(texture->UnlockRect(level), D3D_OK);
    }
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    const D3DMATRIX projection = PixelProjection();
    ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    // The 8 x 8 texture on 2 x 2 pixels: level 2 when mip-mapping, else level 0.
    TexturedVertex v[6];
    Quad<TexturedVertex>(v, {100, 100, 0.5f, kWhite, 0, 0}, {102, 100, 0.5f, kWhite, 1, 0},
                         {100, 102, 0.5f, kWhite, 0, 1}, {102, 102, 0.5f, kWhite, 1, 1});
    ASSERT_EQ(device_->SetFVF(kTexturedFvf), D3D_OK);
    const struct {
        DWORD mip;
        D3DCOLOR expected;
    } cases[] = {{D3DTEXF_NONE, kRed}, {D3DTEXF_POINT, kBlue}};
    for (const auto& c : cases) {
        ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_MIPFILTER, c.mip), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(TexturedVertex)), D3D_OK);
        EXPECT_TRUE(Near(Pixel(101, 101), c.expected)) << c.mip << " " << std::hex << Pixel(101, 101);
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    texture->Release();
}

TEST_F(RenderTest, DepthTestKeepsTheNearerQuadWithLessEqual)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    DrawColourQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.2f, kGreen);
    DrawColourQuad(-1, -1, 1, 1, 0.8f, kRed);
    EXPECT_TRUE(Near(Pixel(400, 300), kGreen));
    EXPECT_TRUE(Near(Pixel(50, 50), kRed));
    // Equal depth passes LESSEQUAL.
    DrawColourQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.2f, kBlue);
    EXPECT_TRUE(Near(Pixel(400, 300), kBlue));
    // Without depth testing the last quad wins.
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    DrawColourQuad(-1, -1, 1, 1, 0.8f, kRed);
    EXPECT_TRUE(Near(Pixel(400, 300), kRed));
}

TEST_F(RenderTest, CullModeNamesTheScreenWindingThatIsCulled)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    // Top-left, top-right, bottom-left: clockwise on screen.
    const ColourVertex clockwise[3] = {{-1, 1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}};
    const ColourVertex counter[3] = {{-1, 1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}, {1, 1, 0.5f, kGreen}};
    struct Case {
        DWORD cull;
        bool clockwiseDrawn;
        bool counterDrawn;
    } cases[] = {{D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}, {D3DCULL_NONE, true, true}};
    ASSERT_EQ(device_->SetFVF(kColourFvf), D3D_OK);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cull);
        ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, c.cull), D3D_OK);
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1.0f, 0), D3D_OK);
            const ColourVertex* v = pass == 0 ? clockwise : counter;
            ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(ColourVertex)), D3D_OK);
            const bool drawn = pass == 0 ? c.clockwiseDrawn : c.counterDrawn;
            EXPECT_TRUE(Near(Pixel(100, 100), drawn ? kGreen : kBlack)) << "pass " << pass;
        }
    }
}

TEST_F(RenderTest, WorldViewProjectionPlacePixelCentresAtIntegerCoordinates)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    // World = scale then translate: local 0..200 lands on pixels 100..199.
    const D3DMATRIX world = Multiply(Scaling(0.5f), Translation(100, 100, 0));
    const D3DMATRIX view = Translation(0, 0, 0.5f);
    const D3DMATRIX projection = PixelProjection();
    ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &world), D3D_OK);
    ASSERT_EQ(device_->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    ColourVertex v[6];
    Quad<ColourVertex>(v, {0, 0, 0, kGreen}, {200, 0, 0, kGreen}, {0, 200, 0, kGreen}, {200, 200, 0, kGreen});
    ASSERT_EQ(device_->SetFVF(kColourFvf), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(ColourVertex)), D3D_OK);
    const struct {
        UINT x, y;
        bool inside;
    } samples[] = {{100, 150, true}, {99, 150, false}, {199, 150, true}, {200, 150, false},
                   {150, 100, true}, {150, 99, false}, {150, 199, true}, {150, 200, false}};
    for (const auto& s : samples) EXPECT_TRUE(Near(Pixel(s.x, s.y), s.inside ? kGreen : kBlack)) << s.x << "," << s.y;
}

TEST_F(RenderTest, PretransformedVerticesUseTheSamePixelCentres)
{
    ScreenVertex v[6];
    Quad<ScreenVertex>(v, {100, 100, 0.5f, 1, kBlue}, {200, 100, 0.5f, 1, kBlue}, {100, 200, 0.5f, 1, kBlue},
                       {200, 200, 0.5f, 1, kBlue});
    ASSERT_EQ(device_->SetFVF(kScreenFvf), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(ScreenVertex)), D3D_OK);
    EXPECT_TRUE(Near(Pixel(100, 100), kBlue));
    EXPECT_TRUE(Near(Pixel(199, 199), kBlue));
    EXPECT_TRUE(Near(Pixel(99, 150), kBlack));
    EXPECT_TRUE(Near(Pixel(200, 150), kBlack));
}

TEST_F(RenderTest, PerspectiveProjectionUsesZeroToOneDepth)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    const D3DMATRIX projection = PerspectiveFovLH(3.14159265f / 2, 800.0f / 600.0f, 1.0f, 100.0f);
    ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    // A point at (2, 0, 10) lands at x = 400 + 400 * 2 * 0.75 / 10 = 460.
    DrawColourQuad(1.9f, -0.1f, 2.1f, 0.1f, 10.0f, kGreen);
    EXPECT_TRUE(Near(Pixel(460, 300), kGreen));
    EXPECT_TRUE(Near(Pixel(400, 300), kBlack));
    // The nearer of two quads wins in either order.
    DrawColourQuad(-1, -1, 1, 1, 20.0f, kRed);
    EXPECT_TRUE(Near(Pixel(460, 300), kGreen));
    EXPECT_TRUE(Near(Pixel(400, 300), kRed));
    // In front of the near plane (view z 0.5 < 1) nothing is drawn.
    DrawColourQuad(-1, -1, 1, 1, 0.5f, kBlue);
    EXPECT_TRUE(Near(Pixel(400, 300), kRed));
}

TEST_F(RenderTest, ViewportMapsClipSpaceOntoItsRectangle)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    const D3DVIEWPORT9 vp{400, 300, 400, 300, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
    DrawColourQuad(-1, -1, 0, 0, 0.5f, kGreen);  // bottom-left quarter of the viewport
    EXPECT_TRUE(Near(Pixel(500, 525), kGreen));
    EXPECT_TRUE(Near(Pixel(700, 375), kBlack));
    EXPECT_TRUE(Near(Pixel(200, 450), kBlack));
}

TEST_F(RenderTest, BlendOperationsAndWriteMaskCombineWithTheTarget)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    const D3DCOLOR target = 0xff404040;
    const D3DCOLOR source = 0xff8020ff;
    const struct {
        const char* name;
        BOOL blend;
        DWORD op, src, dest, mask;
        D3DCOLOR expected;
    } cases[] = {
        {"add", TRUE, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE, 0xf, 0xffc060ff},
        {"subtract", TRUE, D3DBLENDOP_SUBTRACT, D3DBLEND_ONE, D3DBLEND_ONE, 0xf, 0xff4000bf},
        {"reverse subtract", TRUE, D3DBLENDOP_REVSUBTRACT, D3DBLEND_ONE, D3DBLEND_ONE, 0xf, 0xff002000},
        {"min", TRUE, D3DBLENDOP_MIN, D3DBLEND_ONE, D3DBLEND_ONE, 0xf, 0xff402040},
        {"max", TRUE, D3DBLENDOP_MAX, D3DBLEND_ONE, D3DBLEND_ONE, 0xf, 0xff8040ff},
        {"destination colour", TRUE, D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0xf, 0xff200840},
        {"red only", FALSE, D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO, D3DCOLORWRITEENABLE_RED, 0xff804040},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, target, 1.0f, 0), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_BLENDOP, c.op), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_SRCBLEND, c.src), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_DESTBLEND, c.dest), D3D_OK);
        ASSERT_EQ(device_->SetRenderState(D3DRS_COLORWRITEENABLE, c.mask), D3D_OK);
        DrawColourQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, source);
        EXPECT_TRUE(Near(Pixel(400, 300), c.expected, 3)) << std::hex << Pixel(400, 300);
    }
}

TEST_F(RenderTest, FlatShadingTakesTheFirstVertexAndSpecularAddsWhenEnabled)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT), D3D_OK);
    const ColourVertex triangle[3] = {{-1, 1, 0.5f, kRed}, {1, 1, 0.5f, kBlue}, {-1, -1, 0.5f, kBlue}};
    ASSERT_EQ(device_->SetFVF(kColourFvf), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ColourVertex)), D3D_OK);
    EXPECT_TRUE(Near(Pixel(300, 200), kRed)) << std::hex << Pixel(300, 200);

    struct SpecularVertex {
        float x, y, z;
        D3DCOLOR diffuse, specular;
    };
    SpecularVertex v[6];
    Quad<SpecularVertex>(v, {-1, 1, 0.4f, 0xff400000, 0xff004000}, {1, 1, 0.4f, 0xff400000, 0xff004000},
                         {-1, -1, 0.4f, 0xff400000, 0xff004000}, {1, -1, 0.4f, 0xff400000, 0xff004000});
    ASSERT_EQ(device_->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR), D3D_OK);
    for (BOOL specular : {FALSE, TRUE}) {
        ASSERT_EQ(device_->SetRenderState(D3DRS_SPECULARENABLE, specular), D3D_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(SpecularVertex)), D3D_OK);
        EXPECT_TRUE(Near(Pixel(400, 300), specular ? 0xff404000 : 0xff400000)) << std::hex << Pixel(400, 300);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
    }
}

TEST_F(RenderTest, StageOperationsSelectTheirArguments)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_TEXTUREFACTOR, 0xff00ff80), D3D_OK);
    IDirect3DTexture9* texture = RowTexture(D3DFMT_A8R8G8B8, {0xff808080, 0xff808080});
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    const struct {
        const char* name;
        DWORD op, arg1, arg2;
        D3DCOLOR expected;
    } cases[] = {
        {"texture factor", D3DTOP_SELECTARG1, D3DTA_TFACTOR, D3DTA_CURRENT, 0xff00ff80},
        {"diffuse", D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xff2040c0},
        {"texture", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xff808080},
        {"add", D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xffa0c0ff},
        {"modulate 2x", D3DTOP_MODULATE2X, D3DTA_TEXTURE, D3DTA_DIFFUSE, 0xff2040c0},
        {"complement", D3DTOP_SELECTARG1, D3DTA_DIFFUSE | D3DTA_COMPLEMENT, D3DTA_CURRENT, 0xffdfbf3f},
        {"disabled stage: diffuse", D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT, 0xff2040c0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLOROP, c.op), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg1), D3D_OK);
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_COLORARG2, c.arg2), D3D_OK);
        DrawTexturedQuad(0xff2040c0);
        EXPECT_TRUE(Near(Pixel(400, 300), c.expected, 3)) << std::hex << Pixel(400, 300);
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    texture->Release();
}

TEST_F(RenderTest, AlphaTestDropsPixelsThatFailTheComparison)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, 0x80), D3D_OK);
    DrawColourQuad(-1, -1, 0, 1, 0.5f, 0x40ff0000);
    DrawColourQuad(0, -1, 1, 1, 0.5f, 0xc000ff00);
    EXPECT_TRUE(Near(Pixel(200, 300), kBlack));
    EXPECT_TRUE(Near(Pixel(600, 300), kGreen));
}

TEST_F(RenderTest, IndexedDrawsFromBuffersAndUserMemory)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    const ColourVertex vertices[5] = {
        {9, 9, 9, 0}, {-1, 1, 0.5f, kGreen}, {0, 1, 0.5f, kGreen}, {-1, -1, 0.5f, kGreen}, {0, -1, 0.5f, kGreen}};
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(
        device_->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, kColourFvf, D3DPOOL_MANAGED, &vb, nullptr),
        D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, vertices, sizeof vertices);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    for (D3DFORMAT format : {D3DFMT_INDEX16, D3DFMT_INDEX32}) {
        SCOPED_TRACE(format);
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1.0f, 0), D3D_OK);
        IDirect3DIndexBuffer9* ib = nullptr;
        const UINT size = format == D3DFMT_INDEX16 ? 2 : 4;
        ASSERT_EQ(device_->CreateIndexBuffer(6 * size, 0, format, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
        const uint32_t indices[6] = {0, 1, 2, 2, 1, 3};  // relative to base vertex 1
        ASSERT_EQ(ib->Lock(0, 0, &data, 0), D3D_OK);
        for (int i = 0; i < 6; ++i) {
            if (size == 2)
                static_cast<uint16_t*>(data)[i] = uint16_t(indices[i]);
            else
                static_cast<uint32_t*>(data)[i] = indices[i];
        }
        ASSERT_EQ(ib->Unlock(), D3D_OK);
        ASSERT_EQ(device_->SetFVF(kColourFvf), D3D_OK);
        ASSERT_EQ(device_->SetStreamSource(0, vb, 0, sizeof(ColourVertex)), D3D_OK);
        ASSERT_EQ(device_->SetIndices(ib), D3D_OK);
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), D3D_OK);
        EXPECT_TRUE(Near(Pixel(200, 300), kGreen));
        EXPECT_TRUE(Near(Pixel(600, 300), kBlack));
        ASSERT_EQ(device_->SetIndices(nullptr), D3D_OK);
        ib->Release();
    }
    // A strip from the right half in user memory, indices 16-bit.
    const ColourVertex right[4] = {
        {0, 1, 0.5f, kBlue}, {1, 1, 0.5f, kBlue}, {0, -1, 0.5f, kBlue}, {1, -1, 0.5f, kBlue}};
    const uint16_t strip[4] = {0, 1, 2, 3};
    ASSERT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLESTRIP, 0, 4, 2, strip, D3DFMT_INDEX16, right,
                                              sizeof(ColourVertex)),
              D3D_OK);
    EXPECT_TRUE(Near(Pixel(600, 300), kBlue));
    vb->Release();
}

// A frame made as the game makes its own: a mip-mapped, vertex-coloured
// ground in perspective, a lit and textured box, and an alpha-blended sprite
// over them. Its pixels are mostly compared with the fixed-function path's
// frame (--frames); a few are checked here.
TEST_F(RenderTest, AGameLikeFrameDrawsItsParts)
{
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xff306090, 1.0f, 0), D3D_OK);
    const D3DMATRIX projection = PerspectiveFovLH(1.0471976f, 800.0f / 600.0f, 0.1f, 100.0f);
    const D3DMATRIX view = Translation(0, -2, 0);
    ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &projection), D3D_OK);
    ASSERT_EQ(device_->SetTransform(D3DTS_VIEW, &view), D3D_OK);
    IDirect3DTexture9* checker = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 8, 0, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &checker, nullptr), D3D_OK);
    for (UINT level = 0; level < checker->GetLevelCount(); ++level) {
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(checker->LockRect(level, &locked, nullptr, 0), D3D_OK);
        const UINT size = 8 >> level;
        for (UINT y = 0; y < size; ++y) {
            for (UINT x = 0; x < size; ++x) {
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                    level > 0 ? 0xffa0a0a0 : ((x + y) % 2 ? 0xffffffff : 0xff404040);
            }
        }
        ASSERT_EQ(checker->UnlockRect(level), D3D_OK);
    }

    // The ground: 16 x 16 cells from z = 1 to 33, unlit, their colours
    // baked in, the texture repeated once a cell.
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    for (DWORD filter : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
        ASSERT_EQ(device_->SetSamplerState(0, D3DSAMPLERSTATETYPE(filter), D3DTEXF_LINEAR), D3D_OK);
    ASSERT_EQ(device_->SetTexture(0, checker), D3D_OK);
    std::vector<TexturedVertex> ground;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const float x0 = -16.0f + 2.0f * float(column), z0 = 1.0f + 2.0f * float(row);
            const D3DCOLOR colour = 0xff000000 | D3DCOLOR((row * 16) << 16) | D3DCOLOR(255 - column * 8) << 8 | 0x80;
            TexturedVertex v[6];
            Quad<TexturedVertex>(v, {x0, 0, z0 + 2, colour, 0, 0}, {x0 + 2, 0, z0 + 2, colour, 1, 0},
                                 {x0, 0, z0, colour, 0, 1}, {x0 + 2, 0, z0, colour, 1, 1});
            ground.insert(ground.end(), v, v + 6);
        }
    }
    ASSERT_EQ(device_->SetFVF(kTexturedFvf), D3D_OK);
    ASSERT_EQ(
        device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(ground.size() / 3), ground.data(), sizeof(TexturedVertex)),
        D3D_OK);

    // The box, lit with no lights: emissive plus ambient, its texture
    // modulated by that, turned to show two faces.
    struct MeshVertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
    };
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, TRUE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, 0xffffffff), D3D_OK);
    SetMaterial({0.5f, 0.5f, 0.5f, 1}, {0.6f, 0.3f, 0.1f, 1}, {0.1f, 0.1f, 0.2f, 1});
    const float c = 0.70710678f;
    D3DMATRIX world = Identity();
    world._11 = c;
    world._13 = -c;
    world._31 = c;
    world._33 = c;
    world._41 = 1.5f;
    world._42 = 2.0f;
    world._43 = 8.0f;
    ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &world), D3D_OK);
    const MeshVertex corners[8] = {{-1, -1, -1, 0, 0, -1, 0, 1}, {1, -1, -1, 0, 0, -1, 1, 1},
                                   {1, 1, -1, 0, 0, -1, 1, 0},   {-1, 1, -1, 0, 0, -1, 0, 0},
                                   {-1, -1, 1, 0, 0, 1, 1, 1},   {1, -1, 1, 0, 0, 1, 0, 1},
                                   {1, 1, 1, 0, 0, 1, 0, 0},     {-1, 1, 1, 0, 0, 1, 1, 0}};
    // Front, right, back, left, top, bottom: clockwise seen from outside.
    const uint16_t faces[36] = {0, 3, 2, 0, 2, 1, 1, 2, 6, 1, 6, 5, 5, 6, 7, 5, 7, 4,
                                4, 7, 3, 4, 3, 0, 3, 7, 6, 3, 6, 2, 4, 0, 1, 4, 1, 5};
    ASSERT_EQ(device_->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), D3D_OK);
    ASSERT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 8, 12, faces, D3DFMT_INDEX16, corners,
                                              sizeof(MeshVertex)),
              D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);

    // The sprite: a bar whose alpha falls from left to right, blended over
    // the ground, the pixels of alpha 0 left out by the alpha test.
    IDirect3DTexture9* bar = nullptr;
    ASSERT_EQ(device_->CreateTexture(64, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &bar, nullptr), D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(bar->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 8; ++y) {
        for (UINT x = 0; x < 64; ++x) {
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] =
                (D3DCOLOR(x < 48 ? 255 - x * 5 : 0) << 24) | 0x00ff2000;
        }
    }
    ASSERT_EQ(bar->UnlockRect(0), D3D_OK);
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite), D3D_OK);
    const D3DXVECTOR3 position(20.0f, 500.0f, 0.0f);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    ASSERT_EQ(sprite->Draw(bar, nullptr, nullptr, &position, 0xffffffff), D3D_OK);
    ASSERT_EQ(sprite->End(), D3D_OK);
    sprite->Release();

    EXPECT_TRUE(Near(Pixel(400, 20), 0xff306090)) << std::hex << Pixel(400, 20);  // sky above the horizon
    // The box's faces: the texel times emissive + ambient, clamped.
    const D3DCOLOR face = Pixel(470, 230);
    EXPECT_NE(face, 0xff306090u) << std::hex << face;
    EXPECT_GT((face >> 16) & 0xff, face & 0xff) << std::hex << face;
    // The sprite's opaque left end over the ground, which shows, green, to
    // its left and where its alpha test leaves it out.
    EXPECT_TRUE(Near(Pixel(20, 504), 0xffff2000, 3)) << std::hex << Pixel(20, 504);
    for (UINT x : {19u, 70u}) {
        const D3DCOLOR ground = Pixel(x, 504);
        EXPECT_GT((ground >> 8) & 0xff, (ground >> 16) & 0xff) << x << " " << std::hex << ground;
    }
    ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);
    bar->Release();
    checker->Release();
}

// Draws far more vertices than one streaming buffer of the shader paths holds
// (4 MiB), one draw at a time and in one draw: every draw lands, whichever
// buffer it went through.
TEST_F(RenderTest, DrawsOfAnySizeAndNumberAllLand)
{
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
    ASSERT_EQ(device_->SetFVF(kColourFvf), D3D_OK);
    // The left half: a strip of 300 000 thin triangles in one draw (4.8 MB).
    constexpr int kColumns = 50000;
    std::vector<ColourVertex> strip;
    strip.reserve(6 * kColumns);
    for (int i = 0; i < kColumns; ++i) {
        const float x0 = -1.0f + float(i) / kColumns, x1 = -1.0f + float(i + 1) / kColumns;
        ColourVertex v[6];
        Quad<ColourVertex>(v, {x0, 1, 0.5f, kGreen}, {x1, 1, 0.5f, kGreen}, {x0, -1, 0.5f, kGreen},
                           {x1, -1, 0.5f, kGreen});
        strip.insert(strip.end(), v, v + 6);
    }
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(strip.size() / 3), strip.data(), sizeof(ColourVertex)),
              D3D_OK);
    // The right half: 40 x 40 cells, each drawn 20 times, the last time blue
    // (30 MB in 32 000 draws of ten quads each).
    std::vector<ColourVertex> cell(6 * 10);
    for (int pass = 0; pass < 20; ++pass) {
        for (int row = 0; row < 40; ++row) {
            for (int column = 0; column < 40; ++column) {
                const float x0 = float(column) / 40, y0 = -1.0f + float(row) / 20;
                const D3DCOLOR colour = pass == 19 ? kBlue : kRed;
                for (size_t i = 0; i < cell.size(); i += 6)
                    Quad<ColourVertex>(&cell[i], {x0, y0 + 0.05f, 0.5f, colour},
                                       {x0 + 0.025f, y0 + 0.05f, 0.5f, colour}, {x0, y0, 0.5f, colour},
                                       {x0 + 0.025f, y0, 0.5f, colour});
                ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(cell.size() / 3), cell.data(),
                                                   sizeof(ColourVertex)),
                          D3D_OK);
            }
        }
    }
    for (UINT y : {5u, 300u, 594u}) {
        for (UINT x : {5u, 200u, 394u})
            EXPECT_TRUE(Near(Pixel(x, y), kGreen)) << x << "," << y << " " << std::hex << Pixel(x, y);
        for (UINT x : {405u, 600u, 794u})
            EXPECT_TRUE(Near(Pixel(x, y), kBlue)) << x << "," << y << " " << std::hex << Pixel(x, y);
    }
}

TEST_F(RenderTest, ResetReturnsEveryStateToItsDefault)
{
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    IDirect3DTexture9* texture = RowTexture(D3DFMT_A8R8G8B8, {kRed});
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(device_->SetTexture(0, texture), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_AMBIENT, 0xffffffff), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE), D3D_OK);
    ASSERT_EQ(device_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR), D3D_OK);
    const D3DMATRIX world = Translation(1, 2, 3);
    ASSERT_EQ(device_->SetTransform(D3DTS_WORLD, &world), D3D_OK);
    SetMaterial({1, 1, 1, 1}, {1, 1, 1, 1}, {1, 0, 0, 1});
    const D3DVIEWPORT9 small{0, 0, 10, 10, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&small), D3D_OK);

    D3DPRESENT_PARAMETERS params = DefaultParams();
    params.BackBufferWidth = 320;
    params.BackBufferHeight = 240;
    ASSERT_EQ(device_->Reset(&params), D3D_OK);

    DWORD value = 0;
    EXPECT_EQ(device_->GetRenderState(D3DRS_LIGHTING, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(TRUE));
    EXPECT_EQ(device_->GetRenderState(D3DRS_AMBIENT, &value), D3D_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(device_->GetRenderState(D3DRS_CULLMODE, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DCULL_CCW));
    EXPECT_EQ(device_->GetSamplerState(0, D3DSAMP_MINFILTER, &value), D3D_OK);
    EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
    D3DMATRIX m{};
    EXPECT_EQ(device_->GetTransform(D3DTS_WORLD, &m), D3D_OK);
    const D3DMATRIX identity = Identity();
    EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0);
    D3DMATERIAL9 material{};
    EXPECT_EQ(device_->GetMaterial(&material), D3D_OK);
    EXPECT_EQ(material.Emissive.r, 0.0f);
    D3DVIEWPORT9 vp{};
    EXPECT_EQ(device_->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.Width, 320u);
    EXPECT_EQ(vp.Height, 240u);
    IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
    EXPECT_EQ(device_->GetTexture(0, &bound), D3D_OK);
    EXPECT_EQ(bound, nullptr);
    EXPECT_EQ(texture->Release(), 0u);

    // Lit with a zero material and no ambient: black, on the new back buffer size.
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kWhite, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    DrawColourQuad(-0.5f, -0.5f, 0.5f, 0.5f, 0.5f, kGreen);
    EXPECT_TRUE(Near(Pixel(160, 120), kBlack));
    EXPECT_TRUE(Near(Pixel(10, 10), kWhite));
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    ASSERT_TRUE(platform::d3d9::ReadBackBuffer(device_, pixels, w, h));
    EXPECT_EQ(w, 320u);
    EXPECT_EQ(h, 240u);
}

TEST_F(RenderTest, PresentWithoutAWindowKeepsTheFrame)
{
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);  // inside the scene
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(Near(Pixel(400, 300), kBlue));
}

// Each device draws in a context of its own, made current by every call that
// draws, whatever another device made current in between.
TEST_F(RenderTest, TwoDevicesKeepTheirOwnPixels)
{
    D3DPRESENT_PARAMETERS p = DefaultParams();
    IDirect3DDevice9* other = nullptr;
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_REF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                                 &other),
              D3D_OK);
    ASSERT_EQ(other->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
    ASSERT_EQ(other->BeginScene(), D3D_OK);
    ASSERT_EQ(other->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    ASSERT_EQ(device_->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);
    std::swap(device_, other);
    DrawColourQuad(-1.0f, -1.0f, 0.0f, 1.0f, 0.5f, kWhite);  // the left half of the other device
    std::swap(device_, other);
    DrawColourQuad(0.0f, -1.0f, 1.0f, 1.0f, 0.5f, kBlue);  // the right half of this one
    EXPECT_TRUE(Near(Pixel(200, 300), kRed));
    EXPECT_TRUE(Near(Pixel(600, 300), kBlue));
    EXPECT_TRUE(Near(Pixel(200, 300, other), kWhite));
    EXPECT_TRUE(Near(Pixel(600, 300, other), kGreen));
    EXPECT_EQ(other->EndScene(), D3D_OK);
    EXPECT_EQ(other->Release(), 0u);
}

// SDL's video on its offscreen driver, unless the environment names another;
// false without video.
bool StartVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return platform::sdl::EnsureVideo();
}

// An overlapped window of a class with the default window procedure, once
// StartVideo succeeded.
HWND CreateDeviceWindow(int width, int height)
{
    static const bool registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "DEVICETEST";
        return RegisterClassExA(&windowClass) != 0;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExA(0, "DEVICETEST", "device", WS_OVERLAPPEDWINDOW, 0, 0, width, height, nullptr, nullptr,
                           nullptr, nullptr);
}

// A device window must be a live window: a destroyed one's handle, or one
// that never named a window, is refused before any context is made.
TEST(DeviceWindowTest, HandlesOfNoLiveWindowAreInvalid)
{
    if (!StartVideo())
        GTEST_SKIP() << "no video";
    const HWND destroyed = CreateDeviceWindow(64, 64);
    ASSERT_NE(destroyed, nullptr);
    ASSERT_TRUE(DestroyWindow(destroyed));
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    for (const HWND window : {destroyed, reinterpret_cast<HWND>(uintptr_t(0x7e57))}) {
        for (const D3DDEVTYPE type : {D3DDEVTYPE_HAL, D3DDEVTYPE_REF}) {
            D3DPRESENT_PARAMETERS p{};
            p.BackBufferWidth = 64;
            p.BackBufferHeight = 64;
            p.SwapEffect = D3DSWAPEFFECT_DISCARD;
            p.Windowed = TRUE;
            p.hDeviceWindow = window;
            IDirect3DDevice9* device = nullptr;
            EXPECT_EQ(d3d->CreateDevice(0, type, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device),
                      D3DERR_INVALIDCALL)
                << "window " << window << ", device type " << type;
            EXPECT_EQ(device, nullptr);
        }
    }
    EXPECT_EQ(d3d->Release(), 0u);
}

// The parameters of a 64 x 64 device without a window.
D3DPRESENT_PARAMETERS SmallWindowless()
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 64;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    return p;
}

// The hardware device is refused on a software rasteriser, so that the game
// falls back to its reference-device attempt.
TEST(HalDeviceTest, IsNotAvailableOnASoftwareRasteriser)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (!std::getenv("LIBGL_ALWAYS_SOFTWARE"))
        GTEST_SKIP() << "only meaningful with LIBGL_ALWAYS_SOFTWARE set";
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS p = SmallWindowless();
    IDirect3DDevice9* device = nullptr;
    const HRESULT ref = d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device);
    if (FAILED(ref)) {
        d3d->Release();
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    device->Release();
    device = nullptr;
    for (DWORD flags : {D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DCREATE_SOFTWARE_VERTEXPROCESSING}) {
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, flags, &p, &device), D3DERR_NOTAVAILABLE);
        EXPECT_EQ(device, nullptr);
    }
    EXPECT_EQ(d3d->Release(), 0u);
}

// A device on a window takes the client size for a zero back-buffer size
// and presents into the window.
TEST(WindowedDeviceTest, TakesTheClientSizeAndPresents)
{
    if (!StartVideo())
        GTEST_SKIP() << "no video";
    // Without a window manager there is no frame: the client area is the
    // whole 320 x 200.
    const HWND handle = CreateDeviceWindow(320, 200);
    ASSERT_NE(handle, nullptr);
    ShowWindow(handle, SW_SHOWNORMAL);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DPRESENT_PARAMETERS p{};
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = handle;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_REF, handle, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device))) {
        d3d->Release();
        DestroyWindow(handle);
        GTEST_SKIP() << "no OpenGL context can be made here";
    }
    EXPECT_EQ(p.BackBufferWidth, 320u);
    EXPECT_EQ(p.BackBufferHeight, 200u);
    D3DVIEWPORT9 vp{};
    EXPECT_EQ(device->GetViewport(&vp), D3D_OK);
    EXPECT_EQ(vp.Width, 320u);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kGreen, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // A back buffer larger than the window is presented scaled down.
    p.BackBufferWidth = 800;
    p.BackBufferHeight = 600;
    EXPECT_EQ(device->Reset(&p), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(Near(
        [&] {
            std::vector<uint32_t> pixels;
            UINT w = 0, h = 0;
            return platform::d3d9::ReadBackBuffer(device, pixels, w, h) && w == 800 ? pixels[300 * 800 + 400] : 0u;
        }(),
        kBlue));
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(d3d->Release(), 0u);
    DestroyWindow(handle);
}

}  // namespace

// What a device without a window draws with, or "" when none can be made.
std::string Renderer()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p = SmallWindowless();
    IDirect3DDevice9* device = nullptr;
    std::string renderer;
    if (d3d &&
        SUCCEEDED(d3d->CreateDevice(0, D3DDEVTYPE_REF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device))) {
        renderer = platform::d3d9::DescribeRenderer(device);
        device->Release();
    }
    if (d3d)
        d3d->Release();
    return renderer;
}

// --path=PATH draws with PATH (VALDRUNE_GL), --frames=DIR keeps and compares
// frames there, --driver=NAME skips the whole program (status 77) unless the
// renderer names that driver and the path (Mesa may fall back from the
// GALLIUM_DRIVER asked for); the other arguments are GoogleTest's.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::string driver;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--path=", 0) == 0)
            setenv("VALDRUNE_GL", arg.c_str() + 7, 1);
        else if (arg.rfind("--frames=", 0) == 0)
            g_framesDir = arg.substr(9);
        else if (arg.rfind("--driver=", 0) == 0)
            driver = arg.substr(9);
    }
    if (!driver.empty()) {
        const std::string renderer = Renderer();
        if (renderer.find(driver) == std::string::npos || renderer.rfind(WantedPath(), 0) != 0) {
            std::printf("SKIP: %s with %s cannot be had here (%s)\n", WantedPath().c_str(), driver.c_str(),
                        renderer.empty() ? "no device" : renderer.c_str());
            return 77;
        }
    }
    return RUN_ALL_TESTS();
}
