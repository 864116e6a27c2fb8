// The methods that the system's D3DX and Direct3D interfaces declare and the
// game never calls: our objects answer each with E_NOTIMPL.
#include "recording_device/recording_device.h"

#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const char kTriangle[] =
    "xof 0303txt 0032\n"
    "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;; 1; 3;0,1,2;; }\n";

TEST(SdkMethods, AnswerNotImplemented)
{
    testsupport::RecordingDevice device;
    ID3DXMesh* mesh = nullptr;
    ASSERT_EQ(D3DXLoadMeshFromXInMemory(kTriangle, DWORD(std::strlen(kTriangle)), D3DXMESH_SYSTEMMEM, &device, nullptr,
                                        nullptr, nullptr, nullptr, &mesh),
              D3D_OK);
    ASSERT_NE(mesh, nullptr);
    D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE] = {};
    DWORD adjacency[3] = {};
    ID3DXMesh* other = nullptr;
    ID3DXBuffer* remap = nullptr;
    const D3DXATTRIBUTERANGE range{};
    const HRESULT mesh_results[] = {
        mesh->GetDeclaration(declaration),
        mesh->CloneMeshFVF(D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, &device, &other),
        mesh->CloneMesh(D3DXMESH_SYSTEMMEM, declaration, &device, &other),
        mesh->ConvertPointRepsToAdjacency(nullptr, adjacency),
        mesh->ConvertAdjacencyToPointReps(adjacency, adjacency),
        mesh->GenerateAdjacency(0.0f, adjacency),
        mesh->UpdateSemantics(declaration),
        mesh->Optimize(0, nullptr, nullptr, nullptr, &remap, &other),
        mesh->OptimizeInplace(0, nullptr, nullptr, nullptr, &remap),
        mesh->SetAttributeTable(&range, 1),
    };
    for (size_t i = 0; i < std::size(mesh_results); ++i) EXPECT_EQ(mesh_results[i], E_NOTIMPL) << "mesh method " << i;
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(remap, nullptr);
    // What the game does call still works.
    EXPECT_EQ(mesh->GetNumFaces(), 1u);

    IDirect3DVertexBuffer9* vertices = nullptr;
    ASSERT_EQ(mesh->GetVertexBuffer(&vertices), D3D_OK);
    DWORD size = 4;
    EXPECT_EQ(vertices->SetPrivateData(IID_IUnknown, &size, sizeof size, 0), E_NOTIMPL);
    EXPECT_EQ(vertices->GetPrivateData(IID_IUnknown, &size, &size), E_NOTIMPL);
    EXPECT_EQ(vertices->FreePrivateData(IID_IUnknown), E_NOTIMPL);
    EXPECT_EQ(vertices->SetPriority(3), 0u);
    EXPECT_EQ(vertices->GetPriority(), 0u);
    vertices->PreLoad();
    vertices->Release();
    mesh->Release();

    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(&device, &sprite), D3D_OK);
    D3DXMATRIX matrix;
    D3DXMatrixIdentity(&matrix);
    EXPECT_EQ(sprite->GetTransform(&matrix), E_NOTIMPL);
    EXPECT_EQ(sprite->SetTransform(&matrix), E_NOTIMPL);
    EXPECT_EQ(sprite->SetWorldViewRH(&matrix, &matrix), E_NOTIMPL);
    EXPECT_EQ(sprite->SetWorldViewLH(&matrix, &matrix), E_NOTIMPL);
    sprite->Release();
}

}  // namespace
