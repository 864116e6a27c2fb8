#include "xfile_reader.h"

#include "mesh_merger.h"
#include "mszip.h"
#include "x_tokenizer.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>

namespace platform::xfile {
namespace {

constexpr size_t kHeaderSize = 16;
// Frames and other objects nested deeper than this are refused: real files
// stay far below it, and it bounds the reader's recursion.
constexpr int kMaxDepth = 128;

// What a header value says about the body.
enum HeaderFlag : unsigned { kBinary = 1, kCompressed = 2, kDoubles = 4 };

struct HeaderValue {
    const char* text;  // exactly 4 characters
    unsigned flags;
};

// The header is four fields of 4 characters; each must be one of its values.
struct HeaderField {
    size_t offset;
    // Why a file is refused whose field holds none of the values; with
    // quoteField, the field and its offset follow.
    const char* refusal;
    bool quoteField;
    HeaderValue values[4];
};

const HeaderField kHeaderFields[] = {
    {0, "not a .x file: header does not start with \"xof \"", false, {{"xof ", 0}}},
    {4, "unsupported .x version", true, {{"0302", 0}, {"0303", 0}}},
    {8,
     "unknown .x format",
     true,
     {{"txt ", 0}, {"bin ", kBinary}, {"tzip", kCompressed}, {"bzip", kBinary | kCompressed}}},
    {12, "unknown float size", true, {{"0032", 0}, {"0064", kDoubles}}},
};

// Checks the kHeaderSize bytes at header. Gives the HeaderFlags of the values
// found, or false and the reason.
bool ReadHeader(const uint8_t* header, unsigned& flags, std::string& error)
{
    flags = 0;
    for (const HeaderField& field : kHeaderFields) {
        const HeaderValue* found = nullptr;
        for (const HeaderValue& value : field.values) {
            if (value.text && std::memcmp(header + field.offset, value.text, 4) == 0) {
                found = &value;
                break;
            }
        }
        if (!found) {
            error = field.refusal;
            if (field.quoteField)
                error += " \"" + std::string(reinterpret_cast<const char*>(header + field.offset), 4) +
                         "\" at byte offset " + std::to_string(field.offset);
            return false;
        }
        flags |= found->flags;
    }
    return true;
}

bool EqualsNoCase(std::string_view a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// A GUID token as "<xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx>" in lower case, the
// key under which objects that carry one can be referenced.
std::string GuidKey(const Token& t, bool binary)
{
    std::string key = "<";
    if (binary) {
        const auto* b = reinterpret_cast<const uint8_t*>(t.text.data());
        char text[40];
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[3],
                      b[2], b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        key += text;
    } else {
        for (char c : t.text) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            key += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
        }
    }
    return key + ">";
}

DWORD ColorByte(float v)
{
    if (!(v > 0.0f))
        return 0;
    if (v >= 1.0f)
        return 255;
    return DWORD(v * 255.0f + 0.5f);
}

// Reads the object tree of a .x body and hands each Mesh to a MeshMerger.
class XFileParser {
public:
    XFileParser(const uint8_t* data, size_t size, bool binary, bool doubles, const char* offsetLabel, size_t offsetBase)
        : tok_(data, size, binary, doubles)
    {
        tok_.SetOffsetLabel(offsetLabel, offsetBase);
    }

    bool Parse();
    MeshMerger& Merger() { return merger_; }
    const std::map<std::string, LoadedMaterial>& NamedMaterials() const { return named_; }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const Token& at, const std::string& why);
    bool FailAt(size_t offset, const std::string& why);
    bool Unexpected(const Token& t, const char* inside);
    bool OpenBody(std::string& name);
    bool SkipBody();
    bool SkipReference();
    bool ReadReference(std::string& name, const Token& open);
    bool ReadUint(uint32_t& value, const char* what);
    bool ReadCount(uint32_t& value, const char* what, uint64_t numbersPerItem);
    bool ReadFloat(float& value, const char* what);
    bool ReadFloats(float* values, size_t count, const char* what);
    bool ReadUints(uint32_t* values, size_t count, const char* what);
    bool ChildLoop(const char* inside);

    bool ParseObject(std::string_view type, const D3DXMATRIX& world, int depth, bool topLevel);
    bool ParseFrame(const D3DXMATRIX& parent, int depth);
    bool ParseMesh(const D3DXMATRIX& world);
    bool ParseNormals(RawMesh& mesh);
    bool ParseTexCoords(RawMesh& mesh, size_t vertexCount);
    bool ParseColors(RawMesh& mesh, size_t vertexCount);
    bool ParseMaterialList(RawMesh& mesh, size_t faceCount);
    bool ParseMaterial(LoadedMaterial& material);
    bool ParseTextureFilename(LoadedMaterial& material);

    XTokenizer tok_;
    MeshMerger merger_;
    std::map<std::string, LoadedMaterial> named_;
    // GUID key of the object header OpenBody read last, empty if it had none.
    std::string lastGuid_;
    std::string error_;
};

bool XFileParser::Fail(const Token& at, const std::string& why)
{
    if (error_.empty())
        error_ = at.kind == TokenKind::Error ? tok_.ErrorText() : why + " at " + tok_.Where(at.offset);
    return false;
}

// For a fault in a value read already: offset is where that value starts.
bool XFileParser::FailAt(size_t offset, const std::string& why)
{
    Token at;
    at.offset = offset;
    return Fail(at, why);
}

bool XFileParser::Unexpected(const Token& t, const char* inside)
{
    if (t.kind == TokenKind::End)
        return Fail(t, std::string("file ends inside ") + inside);
    return Fail(t, std::string("unexpected token in ") + inside);
}

// After an object's type name: an optional name, an optional GUID, then '{'.
bool XFileParser::OpenBody(std::string& name)
{
    Token t = tok_.Next();
    if (t.kind == TokenKind::Name) {
        name.assign(t.text);
        t = tok_.Next();
    }
    lastGuid_.clear();
    if (t.kind == TokenKind::Guid) {
        lastGuid_ = GuidKey(t, tok_.Binary());
        t = tok_.Next();
    }
    if (t.kind != TokenKind::OpenBrace)
        return Fail(t, "expected '{' to open an object");
    return true;
}

// Skips to the '}' matching an already read '{', whatever lies between.
bool XFileParser::SkipBody()
{
    size_t open = 1;
    for (;;) {
        const Token t = tok_.Next();
        switch (t.kind) {
            case TokenKind::OpenBrace:
                ++open;
                break;
            case TokenKind::CloseBrace:
                if (--open == 0)
                    return true;
                break;
            case TokenKind::End:
                return Fail(t, "file ends inside an object (missing '}')");
            case TokenKind::Error:
                return Fail(t, "");
            default:
                break;
        }
    }
}

bool XFileParser::ReadReference(std::string& name, const Token& open)
{
    name.clear();
    for (;;) {
        const Token t = tok_.Next();
        if (t.kind == TokenKind::CloseBrace)
            return true;
        if (t.kind == TokenKind::Name && (name.empty() || name[0] == '<'))
            name.assign(t.text);
        else if (t.kind == TokenKind::Guid && name.empty())
            name = GuidKey(t, tok_.Binary());
        else if (t.kind != TokenKind::Guid)
            return Fail(t.kind == TokenKind::End ? open : t, "malformed reference");
    }
}

bool XFileParser::SkipReference()
{
    std::string ignored;
    Token open;
    open.offset = tok_.Offset();
    return ReadReference(ignored, open);
}

bool XFileParser::ReadUint(uint32_t& value, const char* what)
{
    const Token t = tok_.NextSkippingSeparators();
    if (t.kind != TokenKind::Integer || t.integer < 0 || t.integer > int64_t(UINT32_MAX))
        return Fail(t, std::string(t.kind == TokenKind::End ? "file ends before " : "expected ") + what);
    value = uint32_t(t.integer);
    return true;
}

// A count of items of numbersPerItem numbers each: refused when the rest of the
// file could not hold that many numbers, so nothing is allocated for it.
bool XFileParser::ReadCount(uint32_t& value, const char* what, uint64_t numbersPerItem)
{
    const size_t at = tok_.SkipToValue();
    if (!ReadUint(value, what))
        return false;
    const uint64_t need = uint64_t(value) * numbersPerItem * tok_.MinBytesPerNumber();
    if (need > uint64_t(tok_.Remaining()) + tok_.MinBytesPerNumber())
        return FailAt(at, std::string(what) + " " + std::to_string(value) + " is larger than the rest of the file");
    return true;
}

bool XFileParser::ReadFloat(float& value, const char* what)
{
    const Token t = tok_.NextSkippingSeparators();
    if (t.kind != TokenKind::Float && t.kind != TokenKind::Integer)
        return Fail(t, std::string(t.kind == TokenKind::End ? "file ends before " : "expected ") + what);
    // Out-of-range values become infinities rather than an undefined conversion.
    const double d = t.number;
    value = d > FLT_MAX ? HUGE_VALF : d < -FLT_MAX ? -HUGE_VALF : float(d);
    return true;
}

bool XFileParser::ReadUints(uint32_t* values, size_t count, const char* what)
{
    size_t i = 0;
    while (i < count) {
        const size_t taken = tok_.TakeIntegers(values + i, count - i);
        if (taken > 0) {
            i += taken;
            continue;
        }
        if (!ReadUint(values[i], what))
            return false;
        ++i;
    }
    return true;
}

bool XFileParser::ReadFloats(float* values, size_t count, const char* what)
{
    size_t i = 0;
    while (i < count) {
        const size_t taken = tok_.TakeFloats(values + i, count - i);
        if (taken > 0) {
            i += taken;
            continue;
        }
        if (!ReadFloat(values[i], what))
            return false;
        ++i;
    }
    return true;
}

// The rest of an object whose children are all ignored.
bool XFileParser::ChildLoop(const char* inside)
{
    for (;;) {
        const Token t = tok_.NextSkippingSeparators();
        if (t.kind == TokenKind::CloseBrace)
            return true;
        if (t.kind == TokenKind::Name) {
            std::string name;
            if (!OpenBody(name) || !SkipBody())
                return false;
            continue;
        }
        if (t.kind == TokenKind::OpenBrace) {
            if (!SkipReference())
                return false;
            continue;
        }
        return Unexpected(t, inside);
    }
}

bool XFileParser::Parse()
{
    const D3DXMATRIX identity(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    for (;;) {
        const Token t = tok_.NextSkippingSeparators();
        switch (t.kind) {
            case TokenKind::End:
                return true;
            case TokenKind::Template: {
                // Declared templates describe layouts this reader knows already.
                const Token name = tok_.Next();
                if (name.kind != TokenKind::Name)
                    return Fail(name, "expected a template name");
                const Token open = tok_.Next();
                if (open.kind != TokenKind::OpenBrace)
                    return Fail(open, "expected '{' after template name");
                if (!SkipBody())
                    return false;
                break;
            }
            case TokenKind::Name:
                if (!ParseObject(t.text, identity, 0, true))
                    return false;
                break;
            case TokenKind::OpenBrace:
                if (!SkipReference())
                    return false;
                break;
            case TokenKind::CloseBrace:
                // Some exporters close their last frame twice.
                break;
            default:
                return Fail(t, "expected an object or a template");
        }
    }
}

bool XFileParser::ParseObject(std::string_view type, const D3DXMATRIX& world, int depth, bool topLevel)
{
    if (depth > kMaxDepth)
        return FailAt(tok_.Offset(), "objects nested more than " + std::to_string(kMaxDepth) + " deep");
    if (EqualsNoCase(type, "Frame"))
        return ParseFrame(world, depth + 1);
    if (EqualsNoCase(type, "Mesh"))
        return ParseMesh(world);
    if (topLevel && EqualsNoCase(type, "Material")) {
        std::string name;
        LoadedMaterial material;
        if (!OpenBody(name))
            return false;
        const std::string guid = lastGuid_;
        if (!ParseMaterial(material))
            return false;
        // Referenced by name, or by GUID when it carries one.
        if (!name.empty())
            named_[name] = material;
        if (!guid.empty())
            named_[guid] = material;
        return true;
    }
    std::string name;
    return OpenBody(name) && SkipBody();
}

bool XFileParser::ParseFrame(const D3DXMATRIX& parent, int depth)
{
    std::string name;
    if (!OpenBody(name))
        return false;
    // Each FrameTransformMatrix applies to the meshes and frames that follow it
    // in this frame: combined = parent x local, in row-vector form, so a
    // child's vertices go through the parent's matrix first. D3DX combines
    // them in this order when it merges a hierarchy into one mesh.
    D3DXMATRIX world = parent;
    for (;;) {
        const Token t = tok_.NextSkippingSeparators();
        if (t.kind == TokenKind::CloseBrace)
            return true;
        if (t.kind == TokenKind::OpenBrace) {
            if (!SkipReference())
                return false;
            continue;
        }
        if (t.kind != TokenKind::Name)
            return Unexpected(t, "Frame");
        if (EqualsNoCase(t.text, "FrameTransformMatrix")) {
            std::string ignored;
            D3DXMATRIX local;
            if (!OpenBody(ignored) || !ReadFloats(&local._11, 16, "a matrix element") ||
                !ChildLoop("FrameTransformMatrix"))
                return false;
            D3DXMatrixMultiply(&world, &world, &local);
            continue;
        }
        if (!ParseObject(t.text, world, depth, false))
            return false;
    }
}

bool XFileParser::ParseMesh(const D3DXMATRIX& world)
{
    std::string name;
    if (!OpenBody(name))
        return false;
    RawMesh mesh;
    mesh.world = world;
    uint32_t vertexCount;
    if (!ReadCount(vertexCount, "vertex count", 3))
        return false;
    mesh.positions.resize(size_t(vertexCount) * 3);
    if (!ReadFloats(mesh.positions.data(), mesh.positions.size(), "a vertex coordinate"))
        return false;
    uint32_t faceCount;
    if (!ReadCount(faceCount, "face count", 4))
        return false;
    mesh.faceSizes.resize(faceCount);
    mesh.faceCorners.reserve(size_t(faceCount) * 3);
    for (uint32_t f = 0; f < faceCount; ++f) {
        const size_t at = tok_.SkipToValue();
        uint32_t corners;
        if (!ReadCount(corners, "face corner count", 1))
            return false;
        if (corners < 3)
            return FailAt(at, "face " + std::to_string(f) + " has " + std::to_string(corners) + " corners");
        mesh.faceSizes[f] = corners;
        const size_t first = mesh.faceCorners.size();
        mesh.faceCorners.resize(first + corners);
        if (!ReadUints(&mesh.faceCorners[first], corners, "a vertex index"))
            return false;
        for (uint32_t k = 0; k < corners; ++k) {
            const uint32_t index = mesh.faceCorners[first + k];
            if (index >= vertexCount)
                return FailAt(at, "face " + std::to_string(f) + " uses vertex " + std::to_string(index) + " of " +
                                      std::to_string(vertexCount));
        }
    }
    for (;;) {
        const Token t = tok_.NextSkippingSeparators();
        if (t.kind == TokenKind::CloseBrace)
            break;
        if (t.kind == TokenKind::OpenBrace) {
            if (!SkipReference())
                return false;
            continue;
        }
        if (t.kind != TokenKind::Name)
            return Unexpected(t, "Mesh");
        std::string child;
        bool ok;
        if (EqualsNoCase(t.text, "MeshNormals"))
            ok = OpenBody(child) && ParseNormals(mesh);
        else if (EqualsNoCase(t.text, "MeshTextureCoords"))
            ok = OpenBody(child) && ParseTexCoords(mesh, vertexCount);
        else if (EqualsNoCase(t.text, "MeshVertexColors"))
            ok = OpenBody(child) && ParseColors(mesh, vertexCount);
        else if (EqualsNoCase(t.text, "MeshMaterialList"))
            ok = OpenBody(child) && ParseMaterialList(mesh, faceCount);
        else
            ok = OpenBody(child) && SkipBody();
        if (!ok)
            return false;
    }
    // A mesh without vertices adds nothing, not even its materials.
    if (vertexCount > 0)
        merger_.Add(mesh);
    return true;
}

bool XFileParser::ParseNormals(RawMesh& mesh)
{
    uint32_t normalCount;
    if (!ReadCount(normalCount, "normal count", 3))
        return false;
    mesh.normals.resize(size_t(normalCount) * 3);
    if (!ReadFloats(mesh.normals.data(), mesh.normals.size(), "a normal coordinate"))
        return false;
    for (size_t i = 0; i < mesh.normals.size(); i += 3) {
        float* n = &mesh.normals[i];
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0.0f && std::isfinite(length)) {
            n[0] /= length;
            n[1] /= length;
            n[2] /= length;
        }
    }
    const size_t countAt = tok_.SkipToValue();
    uint32_t faceCount;
    if (!ReadCount(faceCount, "normal face count", 4))
        return false;
    if (faceCount != mesh.faceSizes.size())
        return FailAt(countAt, "MeshNormals has " + std::to_string(faceCount) + " faces, the mesh " +
                                   std::to_string(mesh.faceSizes.size()));
    mesh.normalCorners.clear();
    mesh.normalCorners.reserve(mesh.faceCorners.size());
    for (uint32_t f = 0; f < faceCount; ++f) {
        const size_t at = tok_.SkipToValue();
        uint32_t corners;
        if (!ReadUint(corners, "face corner count"))
            return false;
        if (corners != mesh.faceSizes[f])
            return FailAt(at, "normal face " + std::to_string(f) + " has " + std::to_string(corners) +
                                  " corners, the mesh face " + std::to_string(mesh.faceSizes[f]));
        const size_t first = mesh.normalCorners.size();
        mesh.normalCorners.resize(first + corners);
        if (!ReadUints(&mesh.normalCorners[first], corners, "a normal index"))
            return false;
        for (uint32_t k = 0; k < corners; ++k) {
            const uint32_t index = mesh.normalCorners[first + k];
            if (index >= normalCount)
                return FailAt(at, "normal face " + std::to_string(f) + " uses normal " + std::to_string(index) +
                                      " of " + std::to_string(normalCount));
        }
    }
    mesh.hasNormals = true;
    return ChildLoop("MeshNormals");
}

bool XFileParser::ParseTexCoords(RawMesh& mesh, size_t vertexCount)
{
    const size_t at = tok_.SkipToValue();
    uint32_t count;
    if (!ReadCount(count, "texture coordinate count", 2))
        return false;
    if (count != vertexCount)
        return FailAt(at, "MeshTextureCoords has " + std::to_string(count) + " entries for " +
                              std::to_string(vertexCount) + " vertices");
    mesh.texCoords.resize(size_t(count) * 2);
    if (!ReadFloats(mesh.texCoords.data(), mesh.texCoords.size(), "a texture coordinate"))
        return false;
    mesh.hasTexCoords = true;
    return ChildLoop("MeshTextureCoords");
}

bool XFileParser::ParseColors(RawMesh& mesh, size_t vertexCount)
{
    uint32_t count;
    if (!ReadCount(count, "vertex colour count", 5))
        return false;
    // Vertices the list leaves out are white with zero alpha.
    mesh.colors.assign(vertexCount, 0x00FFFFFFu);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = tok_.SkipToValue();
        uint32_t index;
        float rgba[4];
        if (!ReadUint(index, "a vertex index") || !ReadFloats(rgba, 4, "a colour component"))
            return false;
        if (index >= vertexCount)
            return FailAt(at,
                          "vertex colour for vertex " + std::to_string(index) + " of " + std::to_string(vertexCount));
        mesh.colors[index] =
            ColorByte(rgba[3]) << 24 | ColorByte(rgba[0]) << 16 | ColorByte(rgba[1]) << 8 | ColorByte(rgba[2]);
    }
    mesh.hasColors = true;
    return ChildLoop("MeshVertexColors");
}

bool XFileParser::ParseMaterialList(RawMesh& mesh, size_t faceCount)
{
    const size_t listAt = tok_.SkipToValue();
    uint32_t materialCount, indexCount;
    if (!ReadCount(materialCount, "material count", 1) || !ReadCount(indexCount, "material index count", 1))
        return false;
    std::vector<uint32_t> indices;
    indices.reserve(std::min<size_t>(indexCount, faceCount));
    for (uint32_t i = 0; i < indexCount; ++i) {
        const size_t at = tok_.SkipToValue();
        uint32_t index;
        if (!ReadUint(index, "a material index"))
            return false;
        if (index >= materialCount)
            return FailAt(at, "face " + std::to_string(i) + " uses material " + std::to_string(index) + " of " +
                                  std::to_string(materialCount));
        // Indices beyond the face count are ignored.
        if (i < faceCount)
            indices.push_back(index);
    }
    std::vector<MaterialSlot> slots;
    for (;;) {
        const Token t = tok_.NextSkippingSeparators();
        if (t.kind == TokenKind::CloseBrace)
            break;
        if (t.kind == TokenKind::OpenBrace) {
            MaterialSlot slot;
            slot.isReference = true;
            slot.where = tok_.Where(t.offset);
            if (!ReadReference(slot.referenceName, t))
                return false;
            if (slot.referenceName.empty())
                return Fail(t, "material reference without a name");
            slots.push_back(std::move(slot));
            continue;
        }
        if (t.kind != TokenKind::Name)
            return Unexpected(t, "MeshMaterialList");
        std::string name;
        if (EqualsNoCase(t.text, "Material")) {
            MaterialSlot slot;
            if (!OpenBody(name) || !ParseMaterial(slot.value))
                return false;
            // A named inline material may be referenced by later meshes too;
            // a top-level one of the same name wins.
            if (!name.empty())
                named_.emplace(name, slot.value);
            slots.push_back(std::move(slot));
        } else if (!OpenBody(name) || !SkipBody()) {
            return false;
        }
    }
    // A list of no materials counts as no list.
    if (materialCount == 0)
        return true;
    if (slots.size() < materialCount)
        return FailAt(listAt, "MeshMaterialList declares " + std::to_string(materialCount) + " materials but holds " +
                                  std::to_string(slots.size()));
    slots.resize(materialCount);
    // A short index list repeats its last index for the remaining faces.
    const uint32_t fill = indices.empty() ? 0 : indices.back();
    indices.resize(faceCount, fill);
    mesh.faceMaterials = std::move(indices);
    mesh.materials = std::move(slots);
    mesh.hasMaterialList = true;
    return true;
}

bool XFileParser::ParseMaterial(LoadedMaterial& material)
{
    float values[11];
    if (!ReadFloats(values, 11, "a material value"))
        return false;
    D3DMATERIAL9& m = material.material;
    m.Diffuse = {values[0], values[1], values[2], values[3]};
    m.Power = values[4];
    m.Specular = {values[5], values[6], values[7], 1.0f};
    m.Emissive = {values[8], values[9], values[10], 1.0f};
    m.Ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    for (;;) {
        const Token t = tok_.NextSkippingSeparators();
        if (t.kind == TokenKind::CloseBrace)
            return true;
        if (t.kind == TokenKind::OpenBrace) {
            if (!SkipReference())
                return false;
            continue;
        }
        if (t.kind != TokenKind::Name)
            return Unexpected(t, "Material");
        std::string name;
        if (!OpenBody(name))
            return false;
        // Exporters write both spellings.
        const bool ok = EqualsNoCase(t.text, "TextureFilename") ? ParseTextureFilename(material) : SkipBody();
        if (!ok)
            return false;
    }
}

bool XFileParser::ParseTextureFilename(LoadedMaterial& material)
{
    const Token t = tok_.NextSkippingSeparators();
    if (t.kind != TokenKind::String)
        return Fail(t, "expected a texture file name string");
    material.hasTexture = true;
    material.texture.assign(t.text);
    return ChildLoop("TextureFilename");
}

}  // namespace

XFileResult ReadXFile(const void* data, size_t size)
{
    XFileResult result;
    try {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        if (!bytes || size < kHeaderSize) {
            result.hr = D3DXERR_INVALIDDATA;
            result.message = "file too short for the 16-byte header (" + std::to_string(size) + " bytes)";
            return result;
        }
        unsigned format = 0;
        if (!ReadHeader(bytes, format, result.message)) {
            result.hr = D3DXERR_INVALIDDATA;
            return result;
        }
        const bool binary = format & kBinary, compressed = format & kCompressed, doubles = format & kDoubles;

        std::vector<uint8_t> inflated;
        const uint8_t* body = bytes + kHeaderSize;
        size_t bodySize = size - kHeaderSize;
        const char* label = "byte offset";
        size_t base = kHeaderSize;
        if (compressed) {
            std::string error;
            if (!InflateMsZip(body, bodySize, inflated, error)) {
                result.hr = D3DXERR_INVALIDDATA;
                result.message = error;
                return result;
            }
            body = inflated.data();
            bodySize = inflated.size();
            label = "decompressed byte offset";
        }
        XFileParser parser(body, bodySize, binary, doubles, label, base);
        if (!parser.Parse()) {
            result.hr = D3DXERR_INVALIDDATA;
            result.message = parser.Error();
            return result;
        }
        result.hr = parser.Merger().Finish(parser.NamedMaterials(), result.mesh, result.message);
        if (FAILED(result.hr))
            result.mesh = LoadedMesh();
    } catch (const std::bad_alloc&) {
        result = XFileResult();
        result.hr = E_OUTOFMEMORY;
        result.message = "out of memory";
    }
    return result;
}

std::vector<DWORD> ComputeAdjacency(const LoadedMesh& mesh)
{
    std::vector<DWORD> adjacency(size_t(mesh.numFaces) * 3, 0xFFFFFFFFu);
    auto key = [&](uint32_t a, uint32_t b) {
        a = mesh.pointReps[a];
        b = mesh.pointReps[b];
        if (a > b)
            std::swap(a, b);
        return uint64_t(a) << 32 | b;
    };
    // Each face edge is paired with the first earlier face that has the same
    // undirected edge still unpaired.
    std::unordered_map<uint64_t, std::vector<std::pair<DWORD, int>>> open;
    open.reserve(size_t(mesh.numFaces) * 3);
    for (DWORD f = 0; f < mesh.numFaces; ++f) {
        const uint32_t* tri = &mesh.indices[size_t(f) * 3];
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = tri[e], b = tri[(e + 1) % 3];
            if (mesh.pointReps[a] == mesh.pointReps[b])
                continue;
            auto& waiting = open[key(a, b)];
            bool paired = false;
            for (auto it = waiting.begin(); it != waiting.end(); ++it) {
                if (it->first == f)
                    continue;
                adjacency[size_t(f) * 3 + e] = it->first;
                adjacency[size_t(it->first) * 3 + it->second] = f;
                waiting.erase(it);
                paired = true;
                break;
            }
            if (!paired)
                waiting.emplace_back(f, e);
        }
    }
    return adjacency;
}

}  // namespace platform::xfile
