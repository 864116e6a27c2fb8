#include "xmesh_info.h"

#include "load_reason.h"

#include <d3dx9.h>

#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

void Describe(const std::string& file, ID3DXMesh* mesh, ID3DXBuffer* materials, DWORD materialCount, std::ostream& out)
{
    out << file << "\tOK\t"
        << Format("vertices=%lu faces=%lu materials=%lu fvf=0x%lX", (unsigned long)mesh->GetNumVertices(),
                  (unsigned long)mesh->GetNumFaces(), (unsigned long)materialCount, (unsigned long)mesh->GetFVF())
        << "\n";

    // Counted from the attribute buffer: a loaded mesh need not carry an
    // attribute table (the SDK's D3DX builds one only when optimising).
    std::vector<DWORD> subsetFaces(materialCount, 0);
    DWORD* attributes = nullptr;
    if (SUCCEEDED(mesh->LockAttributeBuffer(D3DLOCK_READONLY, &attributes))) {
        for (DWORD f = 0; f < mesh->GetNumFaces(); ++f)
            if (attributes[f] < materialCount)
                ++subsetFaces[attributes[f]];
        mesh->UnlockAttributeBuffer();
    }
    for (DWORD i = 0; i < materialCount; ++i)
        out << Format("  subset %lu faces=%lu\n", (unsigned long)i, (unsigned long)subsetFaces[i]);

    const auto* records = static_cast<const D3DXMATERIAL*>(materials->GetBufferPointer());
    for (DWORD i = 0; i < materialCount; ++i) {
        const D3DMATERIAL9& m = records[i].MatD3D;
        out << Format(
                   "  material %lu diffuse=%.4f,%.4f,%.4f,%.4f specular=%.4f,%.4f,%.4f power=%.4f "
                   "emissive=%.4f,%.4f,%.4f texture=",
                   (unsigned long)i, m.Diffuse.r, m.Diffuse.g, m.Diffuse.b, m.Diffuse.a, m.Specular.r, m.Specular.g,
                   m.Specular.b, m.Power, m.Emissive.r, m.Emissive.g, m.Emissive.b)
            << (records[i].pTextureFilename ? records[i].pTextureFilename : "-") << "\n";
    }

    float low[3] = {FLT_MAX, FLT_MAX, FLT_MAX}, high[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    void* data = nullptr;
    if (SUCCEEDED(mesh->LockVertexBuffer(D3DLOCK_READONLY, &data))) {
        const DWORD stride = mesh->GetNumBytesPerVertex();
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (DWORD v = 0; v < mesh->GetNumVertices(); ++v) {
            float p[3];
            std::memcpy(p, bytes + size_t(v) * stride, sizeof p);
            for (int k = 0; k < 3; ++k) {
                low[k] = p[k] < low[k] ? p[k] : low[k];
                high[k] = p[k] > high[k] ? p[k] : high[k];
            }
        }
        mesh->UnlockVertexBuffer();
    }
    out << Format("  bounds min=%.4f,%.4f,%.4f max=%.4f,%.4f,%.4f\n", low[0], low[1], low[2], high[0], high[1],
                  high[2]);
}

}  // namespace

int RunXMeshInfo(IDirect3DDevice9* device, const std::vector<std::string>& files, std::ostream& out)
{
    int status = 0;
    for (const std::string& file : files) {
        ID3DXMesh* mesh = nullptr;
        ID3DXBuffer* materials = nullptr;
        DWORD materialCount = 0;
        const HRESULT hr = D3DXLoadMeshFromXA(file.c_str(), D3DXMESH_SYSTEMMEM, device, nullptr, &materials, nullptr,
                                              &materialCount, &mesh);
        if (FAILED(hr)) {
            out << file << "\tFAIL\t" << Format("0x%08lX", (unsigned long)(DWORD)hr) << "\n"
                << "  error: " << LastLoadReason() << "\n";
            status = 1;
            continue;
        }
        Describe(file, mesh, materials, materialCount, out);
        materials->Release();
        mesh->Release();
    }
    return status;
}
