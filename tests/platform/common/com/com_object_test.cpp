#include "com/com_object.h"

#include <d3d9.h>
#include <d3dx9.h>
#include <dinput.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// An identifier no object answers to.
const IID kForeign = {0x12345678, 0x9abc, 0xdef0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef}};

// The current count of `object`, read with a reference taken and given back.
ULONG CountOf(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

// The shared base with the deletion replaced by a count, so that a Release
// after the last can be observed.
class KeptProbe final : public platform::com::Object<IUnknown> {
public:
    int lastReleases = 0;

private:
    bool Implements(REFIID riid) override { return platform::com::IsUnknown(riid); }
    void LastReleased() override { ++lastReleases; }
};

class DeletedProbe final : public platform::com::Object<IUnknown> {
public:
    explicit DeletedProbe(bool* deleted) : deleted_(deleted) {}

private:
    ~DeletedProbe() override { *deleted_ = true; }
    bool Implements(REFIID) override { return false; }

    bool* deleted_;
};

TEST(ComObject, TheLastReleaseDeletesTheObject)
{
    bool deleted = false;
    auto* probe = new DeletedProbe(&deleted);
    EXPECT_EQ(probe->AddRef(), 2u);
    EXPECT_EQ(probe->Release(), 1u);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(probe->Release(), 0u);
    EXPECT_TRUE(deleted);
}

TEST(ComObject, AReleaseAtZeroDoesNotUnderflow)
{
    KeptProbe probe;
    EXPECT_EQ(probe.Release(), 0u);
    EXPECT_EQ(probe.lastReleases, 1);
    EXPECT_EQ(probe.Release(), 0u) << "the count stays at zero";
    EXPECT_EQ(probe.Release(), 0u);
    EXPECT_EQ(probe.lastReleases, 1) << "the last release happens once";
    EXPECT_EQ(probe.AddRef(), 1u);
}

TEST(ComObject, QueryInterfaceAnswersOnlyWhatTheObjectImplements)
{
    KeptProbe probe;
    EXPECT_EQ(probe.QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    void* out = &probe;
    EXPECT_EQ(probe.QueryInterface(kForeign, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CountOf(&probe), 1u);
    ASSERT_EQ(probe.QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown*>(&probe));
    EXPECT_EQ(probe.Release(), 1u) << "the answer holds a reference";
}

D3DPRESENT_PARAMETERS WindowlessParams()
{
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = 64;
    params.BackBufferHeight = 64;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = TRUE;
    return params;
}

// The objects the others are made from. Everything goes through the public
// calls over a NULLREF device, so no window or GL is needed.
struct Makers {
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    IDirectInput8A* input = nullptr;
};

IUnknown* MakeDirect3D(Makers&)
{
    return Direct3DCreate9(D3D_SDK_VERSION);
}

IUnknown* MakeDevice(Makers& m)
{
    D3DPRESENT_PARAMETERS params = WindowlessParams();
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(m.d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_NULLREF, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                  &params, &device),
              D3D_OK);
    return device;
}

IUnknown* MakeTexture(Makers& m)
{
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(m.device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    return texture;
}

IUnknown* MakeVertexBuffer(Makers& m)
{
    IDirect3DVertexBuffer9* buffer = nullptr;
    EXPECT_EQ(m.device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
    return buffer;
}

IUnknown* MakeIndexBuffer(Makers& m)
{
    IDirect3DIndexBuffer9* buffer = nullptr;
    EXPECT_EQ(m.device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &buffer, nullptr), D3D_OK);
    return buffer;
}

IUnknown* MakeSprite(Makers& m)
{
    ID3DXSprite* sprite = nullptr;
    EXPECT_EQ(D3DXCreateSprite(m.device, &sprite), S_OK);
    return sprite;
}

IUnknown* MakeBuffer(Makers&)
{
    ID3DXBuffer* buffer = nullptr;
    EXPECT_EQ(D3DXCreateBuffer(16, &buffer), S_OK);
    return buffer;
}

ID3DXMesh* LoadMesh(Makers& m)
{
    const std::string file = "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }";
    ID3DXMesh* mesh = nullptr;
    EXPECT_EQ(D3DXLoadMeshFromXInMemory(file.data(), DWORD(file.size()), D3DXMESH_SYSTEMMEM, m.device, nullptr, nullptr,
                                        nullptr, nullptr, &mesh),
              S_OK);
    return mesh;
}

IUnknown* MakeMesh(Makers& m)
{
    return LoadMesh(m);
}

// A mesh's vertex or index buffer, left with the caller's reference only.
IUnknown* MakeMeshVertexBuffer(Makers& m)
{
    ID3DXMesh* mesh = LoadMesh(m);
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (mesh) {
        EXPECT_EQ(mesh->GetVertexBuffer(&buffer), D3D_OK);
        mesh->Release();
    }
    return buffer;
}

IUnknown* MakeMeshIndexBuffer(Makers& m)
{
    ID3DXMesh* mesh = LoadMesh(m);
    IDirect3DIndexBuffer9* buffer = nullptr;
    if (mesh) {
        EXPECT_EQ(mesh->GetIndexBuffer(&buffer), D3D_OK);
        mesh->Release();
    }
    return buffer;
}

IUnknown* MakeDirectInput(Makers&)
{
    IDirectInput8A* input = nullptr;
    EXPECT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A,
                                 reinterpret_cast<void**>(&input), nullptr),
              DI_OK);
    return input;
}

IUnknown* MakeKeyboard(Makers& m)
{
    IDirectInputDevice8A* keyboard = nullptr;
    EXPECT_EQ(m.input->CreateDevice(GUID_SysKeyboard, &keyboard, nullptr), DI_OK);
    return keyboard;
}

IUnknown* TheDirect3D(Makers& m)
{
    return m.d3d;
}

IUnknown* TheDevice(Makers& m)
{
    return m.device;
}

struct Case {
    const char* name;
    // Makes the object with one reference, the caller's.
    IUnknown* (*make)(Makers& makers);
    // The object's own interface identifier, or null where QueryInterface
    // answers nothing, not even IUnknown (the D3DX buffers and meshes).
    const IID* own;
    // An object the made one holds references to until it is deleted, or
    // null, and how many it holds.
    IUnknown* (*holds)(Makers& makers);
    ULONG heldReferences;
};

const Case kCases[] = {
    {"Direct3D", MakeDirect3D, &IID_IDirect3D9, nullptr, 0},
    {"Device", MakeDevice, &IID_IDirect3DDevice9, TheDirect3D, 1},
    {"Texture", MakeTexture, &IID_IDirect3DTexture9, nullptr, 0},
    {"VertexBuffer", MakeVertexBuffer, &IID_IDirect3DVertexBuffer9, nullptr, 0},
    {"IndexBuffer", MakeIndexBuffer, &IID_IDirect3DIndexBuffer9, nullptr, 0},
    {"Sprite", MakeSprite, &IID_IUnknown, TheDevice, 1},
    {"Buffer", MakeBuffer, nullptr, nullptr, 0},
    {"Mesh", MakeMesh, nullptr, TheDevice, 3},  // its own and its two buffers
    {"MeshVertexBuffer", MakeMeshVertexBuffer, nullptr, TheDevice, 1},
    {"MeshIndexBuffer", MakeMeshIndexBuffer, nullptr, TheDevice, 1},
    {"DirectInput", MakeDirectInput, &IID_IDirectInput8A, nullptr, 0},
    {"Keyboard", MakeKeyboard, &IID_IDirectInputDevice8A, nullptr, 0},
};

class EveryObject : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        makers.d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(makers.d3d, nullptr);
        makers.device = static_cast<IDirect3DDevice9*>(MakeDevice(makers));
        ASSERT_NE(makers.device, nullptr);
        ASSERT_EQ(DirectInput8Create(GetModuleHandleA(nullptr), 0x0800, IID_IDirectInput8A,
                                     reinterpret_cast<void**>(&makers.input), nullptr),
                  DI_OK);
    }
    void TearDown() override
    {
        if (makers.input) {
            EXPECT_EQ(makers.input->Release(), 0u);
        }
        if (makers.device) {
            EXPECT_EQ(makers.device->Release(), 0u);
        }
        if (makers.d3d) {
            EXPECT_EQ(makers.d3d->Release(), 0u);
        }
    }

    Makers makers;
};

TEST_P(EveryObject, FollowsTheCountingRules)
{
    const Case& c = GetParam();
    IUnknown* object = c.make(makers);
    ASSERT_NE(object, nullptr);

    EXPECT_EQ(object->AddRef(), 2u) << "made with one reference";
    EXPECT_EQ(object->AddRef(), 3u);
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);

    EXPECT_EQ(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    void* out = object;
    EXPECT_EQ(object->QueryInterface(kForeign, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    if (c.own) {
        for (const IID* iid : {&IID_IUnknown, c.own}) {
            out = nullptr;
            ASSERT_EQ(object->QueryInterface(*iid, &out), S_OK);
            EXPECT_EQ(out, static_cast<void*>(object));
            EXPECT_EQ(object->Release(), 1u) << "the answer held one reference";
        }
    } else {
        out = object;
        EXPECT_EQ(object->QueryInterface(IID_IUnknown, &out), E_NOINTERFACE);
        EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(CountOf(object), 1u);

    IUnknown* held = c.holds ? c.holds(makers) : nullptr;
    const ULONG heldBefore = held ? CountOf(held) : 0;
    EXPECT_EQ(object->Release(), 0u);
    if (held) {
        EXPECT_EQ(CountOf(held), heldBefore - c.heldReferences) << "deleting the object let go of what it held";
    }
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(Platform, EveryObject, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
