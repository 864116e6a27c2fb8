// D3DXLoadMeshFromXA and D3DXLoadMeshFromXInMemory over the .x reader.
// Implemented: every encoding of the format, merged meshes with materials,
// adjacency. Not implemented: effect instances (each material gets an empty
// D3DXEFFECTINSTANCE), device-pool buffers (every mesh lives in system memory
// whatever the pool options say; GetOptions reports the options as given).
#include "d3dx9/file_name.h"
#include "x_buffer.h"
#include "x_mesh.h"
#include "xfile_reader.h"

#include "files/regular_file.h"

#include <cstring>
#include <new>

namespace platform::xfile {
namespace {

thread_local std::string lastMessage;

HRESULT Report(HRESULT hr, std::string message)
{
    lastMessage = std::move(message);
    return hr;
}

HRESULT BuildMaterials(const std::vector<LoadedMaterial>& materials, LPD3DXBUFFER* out)
{
    size_t size = materials.size() * sizeof(D3DXMATERIAL);
    for (const LoadedMaterial& m : materials)
        if (m.hasTexture)
            size += m.texture.size() + 1;
    auto* buffer = new XBuffer(size);
    auto* records = static_cast<D3DXMATERIAL*>(buffer->GetBufferPointer());
    // The texture names live in the same buffer, after the records.
    char* strings = reinterpret_cast<char*>(records + materials.size());
    for (size_t i = 0; i < materials.size(); ++i) {
        records[i].MatD3D = materials[i].material;
        records[i].pTextureFilename = nullptr;
        if (materials[i].hasTexture) {
            std::memcpy(strings, materials[i].texture.data(), materials[i].texture.size());
            strings[materials[i].texture.size()] = '\0';
            records[i].pTextureFilename = strings;
            strings += materials[i].texture.size() + 1;
        }
    }
    *out = buffer;
    return D3D_OK;
}

HRESULT Load(const void* data, size_t size, DWORD options, LPDIRECT3DDEVICE9 device, LPD3DXBUFFER* ppAdjacency,
             LPD3DXBUFFER* ppMaterials, LPD3DXBUFFER* ppEffectInstances, DWORD* pNumMaterials, LPD3DXMESH* ppMesh)
{
    XFileResult result = ReadXFile(data, size);
    if (FAILED(result.hr))
        return Report(result.hr, result.message);
    if (!(options & D3DXMESH_32BIT) && result.mesh.numVertices > 0xFFFF)
        return Report(D3DERR_INVALIDCALL, "the mesh has " + std::to_string(result.mesh.numVertices) +
                                              " vertices, more than 16-bit indices can address; "
                                              "load it with D3DXMESH_32BIT");
    const DWORD materialCount = DWORD(result.mesh.materials.size());
    LPD3DXBUFFER adjacency = nullptr, materials = nullptr, effects = nullptr;
    XMesh* mesh = nullptr;
    try {
        if (ppAdjacency) {
            const std::vector<DWORD> table = ComputeAdjacency(result.mesh);
            adjacency = new XBuffer(table.size() * sizeof(DWORD));
            if (!table.empty())
                std::memcpy(adjacency->GetBufferPointer(), table.data(), table.size() * sizeof(DWORD));
        }
        if (ppMaterials)
            BuildMaterials(result.mesh.materials, &materials);
        if (ppEffectInstances)
            effects = new XBuffer(size_t(materialCount) * sizeof(D3DXEFFECTINSTANCE));
        mesh = new XMesh(device, options, std::move(result.mesh));
    } catch (const std::bad_alloc&) {
        if (adjacency)
            adjacency->Release();
        if (materials)
            materials->Release();
        if (effects)
            effects->Release();
        return Report(E_OUTOFMEMORY, "out of memory");
    }
    if (ppAdjacency)
        *ppAdjacency = adjacency;
    if (ppMaterials)
        *ppMaterials = materials;
    if (ppEffectInstances)
        *ppEffectInstances = effects;
    if (pNumMaterials)
        *pNumMaterials = materialCount;
    *ppMesh = mesh;
    return Report(D3D_OK, std::string());
}

void ClearOutputs(LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials, LPD3DXBUFFER* ppEffectInstances,
                  DWORD* pNumMaterials, LPD3DXMESH* ppMesh)
{
    if (ppAdjacency)
        *ppAdjacency = nullptr;
    if (ppMaterials)
        *ppMaterials = nullptr;
    if (ppEffectInstances)
        *ppEffectInstances = nullptr;
    if (pNumMaterials)
        *pNumMaterials = 0;
    if (ppMesh)
        *ppMesh = nullptr;
}

}  // namespace

const std::string& LastLoadMessage()
{
    return lastMessage;
}

}  // namespace platform::xfile

HRESULT WINAPI D3DXLoadMeshFromXInMemory(LPCVOID Memory, DWORD SizeOfMemory, DWORD Options,
                                         LPDIRECT3DDEVICE9 pD3DDevice, LPD3DXBUFFER* ppAdjacency,
                                         LPD3DXBUFFER* ppMaterials, LPD3DXBUFFER* ppEffectInstances,
                                         DWORD* pNumMaterials, LPD3DXMESH* ppMesh)
{
    platform::xfile::ClearOutputs(ppAdjacency, ppMaterials, ppEffectInstances, pNumMaterials, ppMesh);
    if (!Memory || !pD3DDevice || !ppMesh)
        return platform::xfile::Report(D3DERR_INVALIDCALL, "null memory, device or mesh pointer");
    return platform::xfile::Load(Memory, SizeOfMemory, Options, pD3DDevice, ppAdjacency, ppMaterials, ppEffectInstances,
                                 pNumMaterials, ppMesh);
}

HRESULT WINAPI D3DXLoadMeshFromXA(LPCSTR pFilename, DWORD Options, LPDIRECT3DDEVICE9 pD3DDevice,
                                  LPD3DXBUFFER* ppAdjacency, LPD3DXBUFFER* ppMaterials, LPD3DXBUFFER* ppEffectInstances,
                                  DWORD* pNumMaterials, LPD3DXMESH* ppMesh)
{
    platform::xfile::ClearOutputs(ppAdjacency, ppMaterials, ppEffectInstances, pNumMaterials, ppMesh);
    if (!pFilename || !pD3DDevice || !ppMesh)
        return platform::xfile::Report(D3DERR_INVALIDCALL, "null file name, device or mesh pointer");
    std::vector<uint8_t> bytes;
    const platform::files::ReadResult read = platform::files::ReadRegularFile(
        platform::d3dx9::ResolveFileName(pFilename).c_str(), platform::files::kMaxAssetFileBytes, bytes);
    if (read.status != platform::files::ReadStatus::kOk)
        return platform::xfile::Report(platform::files::LoaderResult(read.status),
                                       std::string("cannot open ") + pFilename + ": " + read.reason);
    return platform::xfile::Load(bytes.data(), bytes.size(), Options, pD3DDevice, ppAdjacency, ppMaterials,
                                 ppEffectInstances, pNumMaterials, ppMesh);
}
