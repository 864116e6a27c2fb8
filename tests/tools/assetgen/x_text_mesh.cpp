#include "x_text_mesh.h"

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace {

// Tokens of the text encoding: braces, quoted strings and words; ';' and ','
// only separate.
class Tokens {
public:
    explicit Tokens(const std::string& text)
    {
        size_t i = 16;  // past the header
        while (i < text.size()) {
            const char c = text[i];
            if (std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',') {
                ++i;
            } else if (c == '{' || c == '}') {
                list.emplace_back(1, c);
                ++i;
            } else if (c == '"') {
                const size_t end = text.find('"', i + 1);
                if (end == std::string::npos) {
                    throw std::runtime_error("unterminated string");
                }
                list.push_back(text.substr(i, end - i + 1));
                i = end + 1;
            } else {
                size_t end = i;
                while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
                       std::string(";,{}\"").find(text[end]) == std::string::npos) {
                    ++end;
                }
                list.push_back(text.substr(i, end - i));
                i = end;
            }
        }
    }

    const std::string& Next()
    {
        if (position >= list.size()) {
            throw std::runtime_error("unexpected end of file");
        }
        return list[position++];
    }
    const std::string& Peek() const
    {
        static const std::string none;
        return position < list.size() ? list[position] : none;
    }
    void Expect(const std::string& token)
    {
        if (Next() != token) {
            throw std::runtime_error("expected " + token + " before token " + std::to_string(position));
        }
    }
    void SkipTo(const std::string& token)
    {
        while (Next() != token) {
        }
    }
    int Int()
    {
        const std::string& t = Next();
        char* end = nullptr;
        const long value = std::strtol(t.c_str(), &end, 10);
        if (*end != '\0' || value < 0 || value > 1000000) {
            throw std::runtime_error("bad count " + t);
        }
        return static_cast<int>(value);
    }
    float Float()
    {
        const std::string& t = Next();
        char* end = nullptr;
        const float value = std::strtof(t.c_str(), &end);
        if (*end != '\0') {
            throw std::runtime_error("bad number " + t);
        }
        return value;
    }

private:
    std::vector<std::string> list;
    size_t position = 0;
};

std::vector<float> ReadFloats(Tokens& t, int count)
{
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(t.Float());
    }
    return values;
}

std::vector<std::vector<int>> ReadFaces(Tokens& t)
{
    std::vector<std::vector<int>> faces(t.Int());
    for (auto& face : faces) {
        face.resize(t.Int());
        for (int& index : face) {
            index = t.Int();
        }
    }
    return faces;
}

}  // namespace

bool ParseXTextMesh(const std::string& text, XTextMesh& mesh, std::string& error)
{
    try {
        if (text.size() < 16) {
            throw std::runtime_error("no header");
        }
        mesh.header = text.substr(0, 16);
        Tokens t(text);
        t.SkipTo("Mesh");
        t.Next();
        t.Expect("{");
        const int vertexCount = t.Int();
        mesh.positions = ReadFloats(t, 3 * vertexCount);
        mesh.faces = ReadFaces(t);

        t.Expect("MeshNormals");
        t.Expect("{");
        mesh.normals = ReadFloats(t, 3 * t.Int());
        mesh.normalFaces = ReadFaces(t);
        t.Expect("}");

        t.Expect("MeshTextureCoords");
        t.Expect("{");
        mesh.uvs = ReadFloats(t, 2 * t.Int());
        t.Expect("}");

        t.Expect("MeshMaterialList");
        t.Expect("{");
        const int materialCount = t.Int();
        mesh.faceMaterials.resize(t.Int());
        for (int& m : mesh.faceMaterials) {
            m = t.Int();
        }
        for (int i = 0; i < materialCount; ++i) {
            t.Expect("Material");
            t.Next();
            t.Expect("{");
            XTextMaterial material;
            for (float& c : material.diffuse) {
                c = t.Float();
            }
            ReadFloats(t, 7);  // power, specular, emissive
            if (t.Peek() == "TextureFilename") {
                t.Next();
                t.Expect("{");
                const std::string quoted = t.Next();
                material.texture = quoted.substr(1, quoted.size() - 2);
                t.Expect("}");
            }
            t.Expect("}");
            mesh.materials.push_back(material);
        }
        t.Expect("}");
        t.Expect("}");
        t.Expect("}");
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}
