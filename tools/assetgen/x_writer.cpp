/*
 * Writes a mesh as text in the .x format, building the whole file in one string stream. Positions
 * come first with their faces, then normals, texture coordinates and materials, all nested in one
 * frame. Counts precede their lists, and shared helpers print the face lists, the separators and
 * the fractional numbers in one form.
 */
#include "x_writer.h"

#include <cstdio>
#include <sstream>

std::string FormatNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    std::string result = text;
    // Rounding turns a tiny negative such as −0.0000004 into "-0.000000"; dropping the sign gives
    // all zeros the same text. The '.' here, and in the file, relies on the C locale's decimal
    // point, which snprintf follows.
    if (result == "-0.000000") {
        result = "0.000000";
    }
    return result;
}

namespace {

// Elements of a text .x array are separated by ',' and the array ends with
// ';', after each element's own closing ';'.
const char* ArraySeparator(size_t index, size_t count)
{
    // For a count of 3 this gives ",", "," and ";". Adding 1 to index avoids count - 1, which
    // would wrap for an unsigned count of 0.
    return index + 1 < count ? "," : ";";
}

// Called once for positions and once for normals with the same indices, since each vertex holds
// its own normal. Triangles 0 1 2 and 0 2 3 come out as "3;0,1,2;," and "3;0,2,3;;" after the
// count "2;".
void WriteFaceList(std::ostringstream& out, const MeshBuilder& mesh, const char* indent)
{
    const auto& faces = mesh.Faces();
    out << indent << faces.size() << ";\n";
    for (size_t f = 0; f < faces.size(); ++f) {
        out << indent << faces[f].corners.size() << ";";
        for (size_t i = 0; i < faces[f].corners.size(); ++i) {
            out << (i > 0 ? "," : "") << faces[f].corners[i];
        }
        out << ";" << ArraySeparator(f, faces.size()) << "\n";
    }
}

// In ";;" the first mark closes the last number and the second the whole record; power is a single
// number and takes one. The name and texture are written without escaping, so a texture name must
// not hold a quote.
void WriteMaterial(std::ostringstream& out, const XMaterial& m)
{
    out << "      Material " << m.name << " {\n";
    out << "        " << FormatNumber(m.red) << ";" << FormatNumber(m.green) << ";" << FormatNumber(m.blue) << ";"
        << FormatNumber(m.alpha) << ";;\n";
    out << "        " << FormatNumber(m.power) << ";\n";
    out << "        " << FormatNumber(m.specular.x) << ";" << FormatNumber(m.specular.y) << ";"
        << FormatNumber(m.specular.z) << ";;\n";
    out << "        " << FormatNumber(m.emissive.x) << ";" << FormatNumber(m.emissive.y) << ";"
        << FormatNumber(m.emissive.z) << ";;\n";
    if (!m.texture.empty()) {
        out << "        TextureFilename {\n";
        out << "          \"" << m.texture << "\";\n";
        out << "        }\n";
    }
    out << "      }\n";
}

}  // namespace

std::string WriteXFile(const MeshBuilder& mesh)
{
    std::ostringstream out;
    const auto& vertices = mesh.Vertices();
    const auto& faces = mesh.Faces();
    out << "xof 0303txt 0032\n\n";
    out << "Frame " << mesh.Name() << " {\n";
    out << "  FrameTransformMatrix {\n";
    out << "    1.000000,0.000000,0.000000,0.000000,\n";
    out << "    0.000000,1.000000,0.000000,0.000000,\n";
    out << "    0.000000,0.000000,1.000000,0.000000,\n";
    out << "    0.000000,0.000000,0.000000,1.000000;;\n";
    out << "  }\n\n";
    out << "  Mesh " << mesh.Name() << "Mesh {\n";
    out << "    " << vertices.size() << ";\n";
    // The vertex (1, 2, 3) prints as "1.000000;2.000000;3.000000;" followed by "," or, if it is
    // the last, by ";".
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& p = vertices[i].position;
        out << "    " << FormatNumber(p.x) << ";" << FormatNumber(p.y) << ";" << FormatNumber(p.z) << ";"
            << ArraySeparator(i, vertices.size()) << "\n";
    }
    WriteFaceList(out, mesh, "    ");

    out << "\n    MeshNormals {\n";
    out << "      " << vertices.size() << ";\n";
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3& n = vertices[i].normal;
        out << "      " << FormatNumber(n.x) << ";" << FormatNumber(n.y) << ";" << FormatNumber(n.z) << ";"
            << ArraySeparator(i, vertices.size()) << "\n";
    }
    WriteFaceList(out, mesh, "      ");
    out << "    }\n";

    out << "\n    MeshTextureCoords {\n";
    out << "      " << vertices.size() << ";\n";
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec2& t = vertices[i].uv;
        out << "      " << FormatNumber(t.u) << ";" << FormatNumber(t.v) << ";" << ArraySeparator(i, vertices.size())
            << "\n";
    }
    out << "    }\n";

    out << "\n    MeshMaterialList {\n";
    out << "      " << mesh.Materials().size() << ";\n";
    out << "      " << faces.size() << ";\n";
    // Plain integers have no closing ';' of their own, so faces with materials 0, 0 and 1 print as
    // "0,", "0," and "1;".
    for (size_t f = 0; f < faces.size(); ++f) {
        out << "      " << faces[f].material << ArraySeparator(f, faces.size()) << "\n";
    }
    // Written in the mesh's order, because each face refers to its material by position.
    for (const XMaterial& m : mesh.Materials()) {
        WriteMaterial(out, m);
    }
    out << "    }\n";
    out << "  }\n";
    out << "}\n";
    return out.str();
}
