#pragma once

#include <string>
#include <vector>

// Just enough of a text .x reader to read back the generator's own output:
// the first Mesh with its normals, texture coordinates and material list.
struct XTextMaterial {
    float diffuse[4] = {};
    std::string texture;
};

struct XTextMesh {
    std::string header;
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<std::vector<int>> faces;
    std::vector<float> normals;
    std::vector<std::vector<int>> normalFaces;
    std::vector<float> uvs;
    std::vector<int> faceMaterials;
    std::vector<XTextMaterial> materials;
};

// False with a reason when the text is not laid out as the generator writes it.
bool ParseXTextMesh(const std::string& text, XTextMesh& mesh, std::string& error);
