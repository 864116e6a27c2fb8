// D3DXLoadMeshFromXInMemory and the ID3DXMesh it returns, over the recording device.
#include "recording_device/recording_device.h"
#include "x_file_writer.h"
#include "xfile_test_util.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Two materials; faces alternate 1, 0, 1 so sorting moves them.
const std::string kTwoMaterials = xtest::TextFile(
    "Mesh { 5; 0;0;0;, 1;0;0;, 0;1;0;, 1;1;0;, 2;2;0;; 3; 3;0,1,2;, 3;1,3,2;, 3;2,3,4;;\n"
    " MeshMaterialList { 2; 3; 1, 0, 1;;\n"
    "  Material { 1;0;0;1;; 2; 0.5;0.5;0.5;; 0;0;0;; }\n"
    "  Material { 0;1;0;1;; 3; 0;0;0;; 0;0;0;; TextureFilename { \"grass.bmp\"; } } } }");

struct Loaded {
    HRESULT hr = E_FAIL;
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    ID3DXBuffer* effects = nullptr;
    DWORD count = 0;
    ~Loaded()
    {
        for (IUnknown* p : {static_cast<IUnknown*>(mesh), static_cast<IUnknown*>(materials),
                            static_cast<IUnknown*>(adjacency), static_cast<IUnknown*>(effects)})
            if (p)
                p->Release();
    }
};

void Load(IDirect3DDevice9* device, const std::string& file, DWORD options, Loaded& out, bool everything = true)
{
    out.hr = D3DXLoadMeshFromXInMemory(file.data(), DWORD(file.size()), options, device,
                                       everything ? &out.adjacency : nullptr, &out.materials,
                                       everything ? &out.effects : nullptr, &out.count, &out.mesh);
}

}  // namespace

TEST(XFileMeshObject, MaterialBufferHoldsRecordsThenNames)
{
    testsupport::RecordingDevice device;
    Loaded l;
    Load(&device, kTwoMaterials, D3DXMESH_SYSTEMMEM, l);
    ASSERT_EQ(l.hr, S_OK) << platform::xfile::LastLoadMessage();
    ASSERT_EQ(l.count, 2u);
    auto* records = static_cast<D3DXMATERIAL*>(l.materials->GetBufferPointer());
    const char* begin = static_cast<const char*>(l.materials->GetBufferPointer());
    EXPECT_EQ(records[0].pTextureFilename, nullptr);
    ASSERT_NE(records[1].pTextureFilename, nullptr);
    EXPECT_STREQ(records[1].pTextureFilename, "grass.bmp");
    EXPECT_GE(records[1].pTextureFilename, begin + 2 * sizeof(D3DXMATERIAL));
    EXPECT_LE(records[1].pTextureFilename + 10, begin + l.materials->GetBufferSize());
    EXPECT_FLOAT_EQ(records[1].MatD3D.Power, 3.0f);
    EXPECT_EQ(l.adjacency->GetBufferSize(), 3 * 3 * sizeof(DWORD));
    EXPECT_EQ(l.effects->GetBufferSize(), 2 * sizeof(D3DXEFFECTINSTANCE));
    EXPECT_EQ(static_cast<D3DXEFFECTINSTANCE*>(l.effects->GetBufferPointer())[1].pEffectFilename, nullptr);
}

TEST(XFileMeshObject, DrawSubsetDrawsExactlyThatAttribute)
{
    testsupport::RecordingDevice device;
    Loaded l;
    Load(&device, kTwoMaterials, D3DXMESH_SYSTEMMEM, l, false);
    ASSERT_EQ(l.hr, S_OK) << platform::xfile::LastLoadMessage();
    device.ClearCalls();

    // Sorted faces: (1,3,2) with attribute 0, then (0,1,2), (2,3,4) with 1.
    struct Case {
        DWORD subset;
        std::vector<double> drawArgs;  // type, min index, vertex count, primitives, index format, stride
    };
    const Case cases[] = {
        {0, {D3DPT_TRIANGLELIST, 1, 3, 1, D3DFMT_INDEX16, 12}},
        {1, {D3DPT_TRIANGLELIST, 0, 5, 2, D3DFMT_INDEX16, 12}},
        {2, {}},
    };
    for (const Case& c : cases) {
        device.ClearCalls();
        EXPECT_EQ(l.mesh->DrawSubset(c.subset), S_OK);
        if (c.drawArgs.empty()) {
            EXPECT_TRUE(device.Calls().empty()) << "subset " << c.subset;
            continue;
        }
        ASSERT_EQ(device.Names(), (std::vector<std::string>{"SetFVF", "DrawIndexedPrimitiveUP"}));
        EXPECT_EQ(device.Calls()[0].args, (std::vector<double>{D3DFVF_XYZ}));
        EXPECT_EQ(device.Calls()[1].args, c.drawArgs) << "subset " << c.subset;
        void* vertices = nullptr;
        l.mesh->LockVertexBuffer(0, &vertices);
        EXPECT_EQ(device.Calls()[1].object, vertices);
        l.mesh->UnlockVertexBuffer();
    }

    // 32-bit meshes draw with 32-bit indices.
    Loaded wide;
    Load(&device, kTwoMaterials, D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, wide, false);
    ASSERT_EQ(wide.hr, S_OK);
    device.ClearCalls();
    wide.mesh->DrawSubset(1);
    ASSERT_EQ(device.Count("DrawIndexedPrimitiveUP"), 1u);
    EXPECT_EQ(device.Calls()[1].args[4], double(D3DFMT_INDEX32));
}

TEST(XFileMeshObject, BuffersCountsAndReferences)
{
    testsupport::RecordingDevice device;
    Loaded l;
    Load(&device, kTwoMaterials, D3DXMESH_SYSTEMMEM, l, false);
    ASSERT_EQ(l.hr, S_OK);
    ID3DXMesh* mesh = l.mesh;
    EXPECT_EQ(mesh->GetNumVertices(), 5u);
    EXPECT_EQ(mesh->GetNumFaces(), 3u);
    EXPECT_EQ(mesh->GetFVF(), DWORD(D3DFVF_XYZ));
    EXPECT_EQ(mesh->GetNumBytesPerVertex(), 12u);
    EXPECT_EQ(mesh->GetOptions(), DWORD(D3DXMESH_SYSTEMMEM));

    void* indices = nullptr;
    ASSERT_EQ(mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices), S_OK);
    uint16_t sorted[9];
    std::memcpy(sorted, indices, sizeof sorted);
    mesh->UnlockIndexBuffer();
    EXPECT_EQ(std::vector<uint16_t>(sorted, sorted + 9), (std::vector<uint16_t>{1, 3, 2, 0, 1, 2, 2, 3, 4}));
    DWORD* attributes = nullptr;
    ASSERT_EQ(mesh->LockAttributeBuffer(0, &attributes), S_OK);
    EXPECT_EQ(std::vector<DWORD>(attributes, attributes + 3), (std::vector<DWORD>{0, 1, 1}));
    mesh->UnlockAttributeBuffer();
    DWORD tableSize = 0;
    mesh->GetAttributeTable(nullptr, &tableSize);
    EXPECT_EQ(tableSize, 2u);

    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(mesh->GetVertexBuffer(&vb), S_OK);
    ASSERT_EQ(mesh->GetIndexBuffer(&ib), S_OK);
    D3DVERTEXBUFFER_DESC vd;
    D3DINDEXBUFFER_DESC id;
    vb->GetDesc(&vd);
    ib->GetDesc(&id);
    EXPECT_EQ(vd.Size, 60u);
    EXPECT_EQ(vd.FVF, DWORD(D3DFVF_XYZ));
    EXPECT_EQ(vd.Pool, D3DPOOL_SYSTEMMEM);
    EXPECT_EQ(id.Format, D3DFMT_INDEX16);
    EXPECT_EQ(id.Size, 18u);
    void* p = nullptr;
    EXPECT_EQ(vb->Lock(56, 8, &p, 0), D3DERR_INVALIDCALL);

    // The mesh and its buffers hold the device; the buffers outlive the mesh.
    IDirect3DDevice9* got = nullptr;
    ASSERT_EQ(mesh->GetDevice(&got), S_OK);
    EXPECT_EQ(got, &device);
    got->Release();
    const ULONG withAll = device.AddRef() - 1;
    device.Release();
    mesh->AddRef();
    EXPECT_EQ(mesh->Release(), 1u);
    l.mesh = nullptr;
    EXPECT_EQ(mesh->Release(), 0u);
    EXPECT_EQ(vb->Lock(0, 0, &p, 0), S_OK);
    vb->Release();
    ib->Release();
    const ULONG after = device.AddRef() - 1;
    device.Release();
    EXPECT_EQ(withAll - after, 3u);  // mesh, vertex buffer, index buffer
    EXPECT_EQ(device.LiveResources(), 0);
}

TEST(XFileMeshObject, NullArgumentsAndVertexLimit)
{
    testsupport::RecordingDevice device;
    ID3DXMesh* mesh = reinterpret_cast<ID3DXMesh*>(1);
    const std::string& f = kTwoMaterials;
    EXPECT_EQ(D3DXLoadMeshFromXInMemory(nullptr, 10, 0, &device, nullptr, nullptr, nullptr, nullptr, &mesh),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(mesh, nullptr);
    EXPECT_EQ(
        D3DXLoadMeshFromXInMemory(f.data(), DWORD(f.size()), 0, nullptr, nullptr, nullptr, nullptr, nullptr, &mesh),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(
        D3DXLoadMeshFromXInMemory(f.data(), DWORD(f.size()), 0, &device, nullptr, nullptr, nullptr, nullptr, nullptr),
        D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadMeshFromXA(nullptr, 0, &device, nullptr, nullptr, nullptr, nullptr, &mesh), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXLoadMeshFromXA("/nonexistent/file.x", 0, &device, nullptr, nullptr, nullptr, nullptr, &mesh),
              D3DXERR_INVALIDDATA);
    EXPECT_NE(platform::xfile::LastLoadMessage().find("cannot open"), std::string::npos);
    // Neither an endless device nor a directory hangs or crashes the load.
    for (const char* odd : {"/dev/zero", "/"})
        EXPECT_LT(D3DXLoadMeshFromXA(odd, 0, &device, nullptr, nullptr, nullptr, nullptr, &mesh), 0) << odd;

    // 65536 vertices need 32-bit indices.
    xfile_writer::XFileWriter w(xfile_writer::XEncoding::Binary, false);
    w.Begin("Mesh");
    const uint32_t n = 65536;
    w.Integers({n});
    w.Floats(std::vector<double>(size_t(n) * 3, 0.0));
    w.Integers({1, 3, 0, 1, n - 1});
    w.End();
    const std::vector<uint8_t> big = w.Finish();
    EXPECT_EQ(D3DXLoadMeshFromXInMemory(big.data(), DWORD(big.size()), D3DXMESH_SYSTEMMEM, &device, nullptr, nullptr,
                                        nullptr, nullptr, &mesh),
              D3DERR_INVALIDCALL);
    EXPECT_NE(platform::xfile::LastLoadMessage().find("65536 vertices"), std::string::npos);
    ASSERT_EQ(D3DXLoadMeshFromXInMemory(big.data(), DWORD(big.size()), D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT, &device,
                                        nullptr, nullptr, nullptr, nullptr, &mesh),
              S_OK);
    EXPECT_EQ(mesh->GetNumVertices(), n);
    mesh->Release();
}

TEST(XFileMeshObject, MeshWithoutFaces)
{
    testsupport::RecordingDevice device;
    Loaded l;
    Load(&device, xtest::TextFile("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 0;; }"), D3DXMESH_SYSTEMMEM, l);
    ASSERT_EQ(l.hr, S_OK) << platform::xfile::LastLoadMessage();
    EXPECT_EQ(l.adjacency->GetBufferSize(), 0u);
    EXPECT_EQ(l.mesh->GetNumFaces(), 0u);
    device.ClearCalls();
    EXPECT_EQ(l.mesh->DrawSubset(0), S_OK);
    EXPECT_TRUE(device.Calls().empty());
}

TEST(XFileMeshObject, CreateBuffer)
{
    ID3DXBuffer* buffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(16, &buffer), S_OK);
    EXPECT_EQ(buffer->GetBufferSize(), 16u);
    const auto* bytes = static_cast<const unsigned char*>(buffer->GetBufferPointer());
    EXPECT_EQ(std::count(bytes, bytes + 16, 0), 16);
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(D3DXCreateBuffer(16, nullptr), D3DERR_INVALIDCALL);
}
