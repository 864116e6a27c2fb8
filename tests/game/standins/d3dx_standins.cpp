// Stand-in D3DX loaders and sprite: enough to load small text .x meshes
// (materials and texture names only, no geometry), to make a texture of a
// BMP's size, and to give a sprite that draws nothing.
#include <d3dx9.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps the reference count for the COM objects below. The count starts at 1, so the caller that
// receives a new object already owns a reference and owes it one Release. The destructor is
// virtual because Release deletes through this base, and Mesh and Sprite give their device back in
// their own destructors.
template <class Interface>
class RefCounted : public Interface {
public:
    virtual ~RefCounted() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override
    {
        if (out)
            *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The new count is copied first, since refs_ is gone once the object has deleted itself.
        const ULONG left = --refs_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    ULONG refs_ = 1;
};

class Buffer final : public RefCounted<ID3DXBuffer> {
public:
    explicit Buffer(DWORD size) : bytes_(size) {}
    LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return bytes_.data(); }
    DWORD STDMETHODCALLTYPE GetBufferSize() override { return DWORD(bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

// A mesh without geometry. It reports zero faces and vertices and an empty attribute table, so
// code that loops over them does nothing, and its buffer calls answer E_NOTIMPL. It holds a
// reference to the device from construction to destruction.
class Mesh final : public RefCounted<ID3DXMesh> {
public:
    explicit Mesh(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }
    ~Mesh() override { device_->Release(); }
    HRESULT STDMETHODCALLTYPE DrawSubset(DWORD) override { return S_OK; }
    DWORD STDMETHODCALLTYPE GetNumFaces() override { return 0; }
    DWORD STDMETHODCALLTYPE GetNumVertices() override { return 0; }
    DWORD STDMETHODCALLTYPE GetFVF() override { return D3DFVF_XYZ; }
    // Agrees with GetFVF: a D3DFVF_XYZ vertex is three 4-byte floats, 3 * 4 = 12.
    DWORD STDMETHODCALLTYPE GetNumBytesPerVertex() override { return 12; }
    DWORD STDMETHODCALLTYPE GetOptions() override { return D3DXMESH_SYSTEMMEM; }
    HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* out) override
    {
        device_->AddRef();
        *out = device_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetVertexBuffer(LPDIRECT3DVERTEXBUFFER9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIndexBuffer(LPDIRECT3DINDEXBUFFER9*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockVertexBuffer(DWORD, LPVOID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockVertexBuffer() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockIndexBuffer(DWORD, LPVOID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockIndexBuffer() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAttributeTable(D3DXATTRIBUTERANGE*, DWORD* size) override
    {
        if (size)
            *size = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE LockAttributeBuffer(DWORD, DWORD**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockAttributeBuffer() override { return E_NOTIMPL; }

private:
    IDirect3DDevice9* device_;
};

// Accepts its calls in any order, as it tracks no Begin or End. The one thing it holds is the
// device reference, taken and returned as in Mesh.
class Sprite final : public RefCounted<ID3DXSprite> {
public:
    explicit Sprite(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }
    ~Sprite() override { device_->Release(); }
    HRESULT STDMETHODCALLTYPE GetDevice(LPDIRECT3DDEVICE9* out) override
    {
        device_->AddRef();
        *out = device_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Begin(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Draw(LPDIRECT3DTEXTURE9, const RECT*, const D3DXVECTOR3*, const D3DXVECTOR3*,
                                   D3DCOLOR) override
    {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Flush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE End() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnLostDevice() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnResetDevice() override { return S_OK; }

private:
    IDirect3DDevice9* device_;
};

// Appends the file's bytes to `text` without clearing it, so callers pass an empty string. Binary
// mode keeps the bytes as stored, which the fixed BMP offsets need. A null path or a file that
// won't open gives false; an empty file gives true.
bool ReadFile(const char* path, std::string& text)
{
    if (!path)
        return false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    std::fclose(file);
    return true;
}

// Reads the next number after `at`, skipping separators.
float NextNumber(const std::string& text, size_t& at)
{
    // Skips whatever can't start a number, so the ; and , between values need no parsing: from ";
    // 0.5;" it stops at the 0. At the end of the text strtof reads an empty string, giving 0 with
    // `at` unmoved.
    while (at < text.size() && !(std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '-' ||
                                 text[at] == '.'))
        ++at;
    char* end = nullptr;
    const float value = std::strtof(text.c_str() + at, &end);
    at = size_t(end - text.c_str());
    return value;
}

struct ParsedMaterial {
    D3DMATERIAL9 material{};
    std::string texture;
    bool hasTexture = false;
};

// Every top-level "Material {" block of a text .x file: face colour, power,
// specular, emissive and an optional TextureFilename.
std::vector<ParsedMaterial> ParseMaterials(const std::string& text)
{
    std::vector<ParsedMaterial> found;
    size_t at = 0;
    while ((at = text.find("Material", at)) != std::string::npos) {
        // Rejects longer words around the match, such as MeshMaterialList. A match at the very end
        // reads text[size()], which std::string defines as a null character.
        const bool partOfName = (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) ||
                                std::isalnum(static_cast<unsigned char>(text[at + 8]));
        const size_t brace = text.find('{', at);
        if (partOfName || brace == std::string::npos) {
            at += 8;
            continue;
        }
        size_t p = brace + 1;
        ParsedMaterial m;
        // A braced list evaluates its items left to right, so red, green, blue and alpha take
        // successive numbers; function arguments would carry no such order.
        m.material.Diffuse = {NextNumber(text, p), NextNumber(text, p), NextNumber(text, p), NextNumber(text, p)};
        m.material.Power = NextNumber(text, p);
        m.material.Specular = {NextNumber(text, p), NextNumber(text, p), NextNumber(text, p), 1.0f};
        m.material.Emissive = {NextNumber(text, p), NextNumber(text, p), NextNumber(text, p), 1.0f};
        const size_t close = text.find('}', p);
        const size_t name = text.find("TextureFilename", p);
        // The name must come before the first closing brace after the numbers, or a material
        // without a texture would take the name from a later block.
        if (name != std::string::npos && name < close) {
            const size_t open = text.find('"', name);
            const size_t shut = text.find('"', open + 1);
            if (open != std::string::npos && shut != std::string::npos) {
                m.texture = text.substr(open + 1, shut - open - 1);
                m.hasTexture = true;
            }
        }
        found.push_back(m);
        at = brace;
    }
    return found;
}

}  // namespace

HRESULT WINAPI D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = new Buffer(size);
    return S_OK;
}

// Checks its input before writing, so a failed call leaves the out parameters untouched. Only
// device, path and mesh are required; the other pointers may be null. On success the caller owns
// the mesh and the materials buffer.
HRESULT WINAPI D3DXLoadMeshFromXA(LPCSTR path, DWORD, LPDIRECT3DDEVICE9 device, LPD3DXBUFFER* adjacency,
                                  LPD3DXBUFFER* materials, LPD3DXBUFFER* effects, DWORD* materialCount,
                                  LPD3DXMESH* mesh)
{
    std::string text;
    if (!device || !mesh || !ReadFile(path, text))
        return D3DERR_INVALIDCALL;
    if (text.compare(0, 4, "xof ") != 0 || text.find("Mesh") == std::string::npos)
        return D3DXERR_INVALIDDATA;
    const std::vector<ParsedMaterial> parsed = ParseMaterials(text);

    if (adjacency)
        *adjacency = nullptr;
    if (effects)
        *effects = nullptr;
    if (materials) {
        // The records, then their names, in one buffer.
        size_t names = 0;
        // One byte more per material for the terminator, counted even without a texture: "a.bmp"
        // and a material without a name give 6 + 1 = 7, of which 6 are used.
        for (const ParsedMaterial& m : parsed)
            names += m.texture.size() + 1;
        const size_t records = parsed.size() * sizeof(D3DXMATERIAL);
        Buffer* buffer = new Buffer(DWORD(records + names));
        auto* bytes = static_cast<char*>(buffer->GetBufferPointer());
        auto* out = reinterpret_cast<D3DXMATERIAL*>(bytes);
        char* text_at = bytes + records;
        for (size_t i = 0; i < parsed.size(); ++i) {
            out[i].MatD3D = parsed[i].material;
            out[i].pTextureFilename = nullptr;
            if (parsed[i].hasTexture) {
                std::memcpy(text_at, parsed[i].texture.c_str(), parsed[i].texture.size() + 1);
                // Points into the same buffer, so the names last only as long as the caller keeps
                // it.
                out[i].pTextureFilename = text_at;
                text_at += parsed[i].texture.size() + 1;
            }
        }
        *materials = buffer;
    }
    if (materialCount)
        *materialCount = DWORD(parsed.size());
    *mesh = new Mesh(device);
    return S_OK;
}

// Takes only the size from the file; no pixel is copied into the texture.
HRESULT WINAPI D3DXCreateTextureFromFileA(LPDIRECT3DDEVICE9 device, LPCSTR path, LPDIRECT3DTEXTURE9* texture)
{
    std::string bytes;
    if (!device || !texture || !ReadFile(path, bytes))
        return D3DERR_INVALIDCALL;
    // 26 bytes are the least that hold the height field, at offset 22 and four bytes long.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
        return D3DXERR_INVALIDDATA;
    int32_t width = 0;
    int32_t height = 0;
    std::memcpy(&width, bytes.data() + 18, 4);
    std::memcpy(&height, bytes.data() + 22, 4);
    // A negative height marks a bitmap stored top row first, so -64 means 64 rows.
    if (height < 0)
        height = -height;
    if (width <= 0 || height == 0 || width > 4096 || height > 4096)
        return D3DXERR_INVALIDDATA;
    return device->CreateTexture(UINT(width), UINT(height), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture,
                                 nullptr);
}

HRESULT WINAPI D3DXCreateSprite(LPDIRECT3DDEVICE9 device, LPD3DXSPRITE* sprite)
{
    if (!device || !sprite)
        return D3DERR_INVALIDCALL;
    *sprite = new Sprite(device);
    return S_OK;
}
