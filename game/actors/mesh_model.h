#pragma once

#include <d3d9.h>
#include <d3dx9.h>

// A mesh from a DirectX .x file with one material and one texture per
// subset. It knows nothing of position: its owner sets the world transform.
class MeshModel {
public:
    MeshModel();
    // Gives back the textures, the mesh and both arrays.
    ~MeshModel();
    MeshModel(const MeshModel&) = delete;
    MeshModel& operator=(const MeshModel&) = delete;

    // False when the mesh cannot be loaded. A texture that cannot be created
    // leaves its entry null and does not fail the load.
    bool Load(IDirect3DDevice9* device, const char* file);
    // Every subset with its material and texture (null included, so that no
    // earlier texture shows on an untextured subset).
    void Draw(IDirect3DDevice9* device);

    D3DMATERIAL9* materials;
    ID3DXMesh* mesh;
    IDirect3DTexture9** textures;
    DWORD materialCount;
};
