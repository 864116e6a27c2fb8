// Damaged and hostile files fail with a negative result and say what is wrong
// and where; none crashes, hangs or allocates out of proportion.
#include "x_file_writer.h"
#include "xfile_test_util.h"

#include <gtest/gtest.h>

using xfile_writer::XEncoding;
using xfile_writer::XFileWriter;

namespace {

std::vector<uint8_t> Bytes(const std::string& s)
{
    return std::vector<uint8_t>(s.begin(), s.end());
}

std::vector<uint8_t> Text(const std::string& body)
{
    return Bytes(xtest::TextFile(body));
}

void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

std::vector<uint8_t> BinaryHeader(const char* format = "bin ")
{
    return Bytes(std::string("xof 0302") + format + "0032");
}

// A binary Mesh whose vertex list says `count` numbers follow.
std::vector<uint8_t> BinaryHugeList()
{
    std::vector<uint8_t> v = BinaryHeader();
    Put16(v, 1);
    Put32(v, 4);
    for (char c : std::string("Mesh")) v.push_back(uint8_t(c));
    Put16(v, 10);
    Put16(v, 7);
    Put32(v, 0x7FFFFFFF);
    Put32(v, 0);
    return v;
}

std::vector<uint8_t> BinaryHugeName()
{
    std::vector<uint8_t> v = BinaryHeader();
    Put16(v, 1);
    Put32(v, 0xFFFFFFF0u);
    v.push_back('M');
    return v;
}

std::vector<uint8_t> BinaryUnknownToken()
{
    std::vector<uint8_t> v = BinaryHeader();
    Put16(v, 0x6c61);
    return v;
}

std::vector<uint8_t> BinaryHugeCountInteger()
{
    // Mesh { INTEGER_LIST [4000000000] ... } : the count is bounded by the rest of the file.
    std::vector<uint8_t> v = BinaryHeader();
    Put16(v, 1);
    Put32(v, 4);
    for (char c : std::string("Mesh")) v.push_back(uint8_t(c));
    Put16(v, 10);
    Put16(v, 6);
    Put32(v, 1);
    Put32(v, 4000000000u);
    Put16(v, 11);
    return v;
}

std::vector<uint8_t> ValidCompressed()
{
    XFileWriter w(XEncoding::CompressedBinary, false);
    w.Begin("Mesh");
    w.Integers({3});
    w.Floats({0, 0, 0, 1, 0, 0, 0, 1, 0});
    w.Integers({1, 3, 0, 1, 2});
    w.End();
    return w.Finish();
}

std::vector<uint8_t> CorruptDeflate()
{
    std::vector<uint8_t> v = ValidCompressed();
    // Header 16, size 4, chunk header 4, "CK" 2: damage the deflate stream.
    for (size_t i = 26; i < v.size(); ++i) v[i] = uint8_t(0xFF - v[i]);
    return v;
}

std::vector<uint8_t> MissingCK()
{
    std::vector<uint8_t> v = ValidCompressed();
    v[24] = 'X';
    return v;
}

std::vector<uint8_t> OversizedDeclared()
{
    std::vector<uint8_t> v = BinaryHeader("bzip");
    Put32(v, 0xFFFFFFFFu);
    return v;
}

std::vector<uint8_t> ChunkBeyondDeclared()
{
    std::vector<uint8_t> v = ValidCompressed();
    v[16] = 17;  // declares 1 byte of body
    v[17] = v[18] = v[19] = 0;
    return v;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> v, size_t keep)
{
    v.resize(keep);
    return v;
}

std::vector<uint8_t> DeepFrames()
{
    std::string body;
    for (int i = 0; i < 200; ++i) body += "Frame {\n";
    body += "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n";
    for (int i = 0; i < 200; ++i) body += "}\n";
    return Text(body);
}

std::vector<uint8_t> EndlessOpenBraces()
{
    return Text("Unknown " + std::string(100000, '{'));
}

const std::string kTriangle = "Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;;\n";

struct Case {
    const char* name;
    std::vector<uint8_t> file;
    HRESULT hr;
    const char* message;  // a part of the message, naming the fault and its place
};

}  // namespace

TEST(XFileMalformed, FailsWithReasonAndPlace)
{
    const std::vector<uint8_t> compressed = ValidCompressed();
    const Case cases[] = {
        {"empty file", {}, D3DXERR_INVALIDDATA, "too short"},
        {"truncated header", Bytes("xof 0303tx"), D3DXERR_INVALIDDATA, "too short"},
        {"bad magic", Bytes("xog 0303txt 0032Mesh{}"), D3DXERR_INVALIDDATA, "not a .x file"},
        {"bad version", Bytes("xof 0402txt 0032"), D3DXERR_INVALIDDATA, "version \"0402\" at byte offset 4"},
        {"bad format", Bytes("xof 0303abc 0032"), D3DXERR_INVALIDDATA, "format \"abc \" at byte offset 8"},
        {"bad float size", Bytes("xof 0303txt 0016"), D3DXERR_INVALIDDATA, "float size \"0016\" at byte offset 12"},
        {"vertex count beyond data", Text("Mesh { 1000000; 0;0;0;; }"), D3DXERR_INVALIDDATA,
         "vertex count 1000000 is larger than the rest of the file at line 2"},
        {"face count beyond data", Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 4000000000; }"), D3DXERR_INVALIDDATA,
         "face count 4000000000 is larger"},
        {"vertex index out of range", Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;;\n 1;\n 3;0,1,3;; }"), D3DXERR_INVALIDDATA,
         "face 0 uses vertex 3 of 3 at line 4"},
        {"face with two corners", Text("Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 2;0,1;; }"), D3DXERR_INVALIDDATA,
         "face 0 has 2 corners"},
        {"negative count", Text("Mesh { -3; 0;0;0;; }"), D3DXERR_INVALIDDATA, "expected vertex count"},
        {"normal face count differs", Text(kTriangle + " MeshNormals { 1; 0;0;1;; 2; 3;0,0,0;, 3;0,0,0;; } }"),
         D3DXERR_INVALIDDATA, "MeshNormals has 2 faces, the mesh 1"},
        {"normal index out of range", Text(kTriangle + " MeshNormals { 1; 0;0;1;; 1; 3;0,1,0;; } }"),
         D3DXERR_INVALIDDATA, "uses normal 1 of 1"},
        {"texture coordinates for too few vertices", Text(kTriangle + " MeshTextureCoords { 2; 0;0;, 1;1;; } }"),
         D3DXERR_INVALIDDATA, "MeshTextureCoords has 2 entries for 3 vertices"},
        {"colour for a missing vertex", Text(kTriangle + " MeshVertexColors { 1; 7; 1;1;1;1;;; } }"),
         D3DXERR_INVALIDDATA, "vertex colour for vertex 7 of 3"},
        {"material index out of range",
         Text(kTriangle + " MeshMaterialList { 1; 1; 1;; Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; } } }"),
         D3DXERR_INVALIDDATA, "uses material 1 of 1"},
        {"fewer materials than declared", Text(kTriangle + " MeshMaterialList { 2; 1; 0;; } }"), D3DXERR_INVALIDDATA,
         "declares 2 materials but holds 0"},
        {"unresolved material reference", Text(kTriangle + " MeshMaterialList { 1; 1; 0;;\n { Nowhere } } }"),
         D3DXERR_INVALIDDATA, "{Nowhere} at line 4"},
        {"deep nesting", DeepFrames(), D3DXERR_INVALIDDATA, "nested more than 128 deep"},
        {"braces without end", EndlessOpenBraces(), D3DXERR_INVALIDDATA, "file ends inside an object"},
        {"missing closing brace", Text(kTriangle), D3DXERR_INVALIDDATA, "file ends inside Mesh"},
        {"unterminated string",
         Text(kTriangle + " MeshMaterialList { 1; 1; 0;;\n Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;;\n"
                          " TextureFilename { \"never closed; } } } }"),
         D3DXERR_INVALIDDATA, "unterminated string at line 5"},
        {"unterminated GUID", Text("template T { <1234"), D3DXERR_INVALIDDATA, "unterminated GUID at line 2"},
        {"text where a number belongs", Text("Mesh { 3; 0;zero;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }"),
         D3DXERR_INVALIDDATA, "expected a vertex coordinate"},
        {"binary list beyond data", BinaryHugeList(), D3DXERR_INVALIDDATA,
         "list of 2147483647 numbers runs past the end at byte offset 28"},
        {"binary name beyond data", BinaryHugeName(), D3DXERR_INVALIDDATA, "runs past the end at byte offset 16"},
        {"binary unknown token", BinaryUnknownToken(), D3DXERR_INVALIDDATA, "unknown binary token 0x6C61"},
        {"binary huge vertex count", BinaryHugeCountInteger(), D3DXERR_INVALIDDATA, "vertex count 4000000000"},
        {"binary truncated", Truncated(compressed, 0), D3DXERR_INVALIDDATA, "too short"},
        {"compressed truncated", Truncated(compressed, compressed.size() - 3), D3DXERR_INVALIDDATA,
         "runs past the end at byte offset 20"},
        {"corrupt deflate", CorruptDeflate(), D3DXERR_INVALIDDATA, "corrupt deflate data"},
        {"chunk without CK", MissingCK(), D3DXERR_INVALIDDATA, "does not start with CK at byte offset 24"},
        {"oversized declared size", OversizedDeclared(), D3DXERR_INVALIDDATA, "implausible decompressed size"},
        {"chunk beyond declared size", ChunkBeyondDeclared(), D3DXERR_INVALIDDATA,
         "chunk output exceeds the declared size"},
        {"no mesh", Text("Header { 1; 0; 1; }\nMaterial M { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; }"), E_FAIL, "no mesh"},
        {"only an empty mesh", Text("Mesh { 0;; 0;; }"), E_FAIL, "no mesh"},
    };
    for (const Case& c : cases) {
        const platform::xfile::XFileResult r = platform::xfile::ReadXFile(c.file.data(), c.file.size());
        EXPECT_EQ(r.hr, c.hr) << c.name << ": " << r.message;
        EXPECT_NE(r.message.find(c.message), std::string::npos) << c.name << ": got \"" << r.message << "\"";
        EXPECT_EQ(r.mesh.numVertices, 0u) << c.name;
    }
}

TEST(XFileMalformed, EveryTruncationOfAValidFileFailsCleanly)
{
    const std::vector<uint8_t> files[] = {
        Text(kTriangle + " MeshNormals { 1; 0;0;1;; 1; 3;0,0,0;; }\n MeshMaterialList { 1; 1; 0;;\n"
                         " Material { 1;1;1;1;; 0; 0;0;0;; 0;0;0;; TextureFilename { \"a.bmp\"; } } } }"),
        ValidCompressed(),
    };
    for (const std::vector<uint8_t>& file : files) {
        ASSERT_EQ(platform::xfile::ReadXFile(file.data(), file.size()).hr, S_OK);
        for (size_t keep = 0; keep < file.size(); ++keep) {
            const std::vector<uint8_t> cut(file.begin(), file.begin() + keep);
            const platform::xfile::XFileResult r = platform::xfile::ReadXFile(cut.data(), cut.size());
            EXPECT_LT(r.hr, 0) << "kept " << keep << " bytes";
            EXPECT_FALSE(r.message.empty()) << "kept " << keep << " bytes";
        }
    }
}
