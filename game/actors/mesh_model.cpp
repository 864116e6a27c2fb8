#include "actors/mesh_model.h"

#include "app/startup_failure.h"

#include <new>
#include <string>

MeshModel::MeshModel() : materials(nullptr), mesh(nullptr), textures(nullptr), materialCount(0) {}

MeshModel::~MeshModel()
{
    if (textures) {
        for (DWORD i = 0; i < materialCount; ++i) {
            if (textures[i]) {
                textures[i]->Release();
                textures[i] = nullptr;
            }
        }
    }
    delete[] textures;
    textures = nullptr;
    delete[] materials;
    materials = nullptr;
    if (mesh) {
        mesh->Release();
        mesh = nullptr;
    }
}

bool MeshModel::Load(IDirect3DDevice9* device, const char* file)
{
    ID3DXBuffer* materialBuffer = nullptr;
    const HRESULT loaded =
        D3DXLoadMeshFromXA(file, D3DXMESH_SYSTEMMEM, device, nullptr, &materialBuffer, nullptr, &materialCount, &mesh);
    if (FAILED(loaded)) {
        mesh = nullptr;
        materialCount = 0;
        SetStartupFailure(DescribeFileFailure(file, loaded));
        return false;
    }

    materials = new (std::nothrow) D3DMATERIAL9[materialCount]();
    textures = new (std::nothrow) IDirect3DTexture9*[materialCount]();
    if (!materials || !textures) {
        if (materialBuffer)
            materialBuffer->Release();
        SetStartupFailure(std::string(file) + ": out of memory for the materials");
        return false;
    }

    const D3DXMATERIAL* records =
        materialBuffer ? static_cast<const D3DXMATERIAL*>(materialBuffer->GetBufferPointer()) : nullptr;
    for (DWORD i = 0; records && i < materialCount; ++i) {
        materials[i] = records[i].MatD3D;
        materials[i].Ambient = materials[i].Diffuse;
        // The name is used exactly as stored: relative to the working
        // directory, not to the folder of the .x file.
        if (FAILED(D3DXCreateTextureFromFileA(device, records[i].pTextureFilename, &textures[i])))
            textures[i] = nullptr;
    }
    if (materialBuffer)
        materialBuffer->Release();
    return true;
}

void MeshModel::Draw(IDirect3DDevice9* device)
{
    for (DWORD i = 0; i < materialCount; ++i) {
        device->SetMaterial(&materials[i]);
        device->SetTexture(0, textures[i]);
        mesh->DrawSubset(i);
    }
}
