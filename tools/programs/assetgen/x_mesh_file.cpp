#include "x_mesh_file.h"

#include "x_file_writer.h"

namespace {

std::vector<std::vector<uint32_t>> FaceCorners(const MeshBuilder& mesh)
{
    std::vector<std::vector<uint32_t>> faces;
    faces.reserve(mesh.Faces().size());
    for (const MeshFace& face : mesh.Faces()) {
        faces.emplace_back(face.corners.begin(), face.corners.end());
    }
    return faces;
}

void WriteMaterial(xfile_writer::XFileWriter& w, const XMaterial& m)
{
    w.Begin("Material", m.name);
    w.FloatRecords({m.red, m.green, m.blue, m.alpha}, 4);
    w.Floats({m.power});
    w.FloatRecords({m.specular.x, m.specular.y, m.specular.z}, 3);
    w.FloatRecords({m.emissive.x, m.emissive.y, m.emissive.z}, 3);
    if (!m.texture.empty()) {
        w.Begin("TextureFilename");
        w.String(m.texture);
        w.End();
    }
    w.End();
}

}  // namespace

std::vector<uint8_t> EncodeXMesh(const MeshBuilder& mesh)
{
    const std::vector<MeshVertex>& vertices = mesh.Vertices();
    const uint32_t vertexCount = uint32_t(vertices.size());
    const uint32_t faceCount = uint32_t(mesh.Faces().size());
    std::vector<double> positions, normals, uvs;
    for (const MeshVertex& v : vertices) {
        positions.insert(positions.end(), {v.position.x, v.position.y, v.position.z});
        normals.insert(normals.end(), {v.normal.x, v.normal.y, v.normal.z});
        uvs.insert(uvs.end(), {v.uv.u, v.uv.v});
    }
    const std::vector<std::vector<uint32_t>> faces = FaceCorners(mesh);
    std::vector<uint32_t> faceMaterials;
    for (const MeshFace& face : mesh.Faces()) {
        faceMaterials.push_back(uint32_t(face.material));
    }

    xfile_writer::XFileWriter w(xfile_writer::XEncoding::Text, false);
    w.BlankLine();
    w.Begin("Frame", mesh.Name());
    w.Begin("FrameTransformMatrix");
    w.Matrix({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    w.End();
    w.BlankLine();

    w.Begin("Mesh", mesh.Name() + "Mesh");
    w.Integers({vertexCount});
    w.FloatRecords(positions, 3);
    w.Integers({faceCount});
    w.FaceArray(faces);
    w.BlankLine();

    w.Begin("MeshNormals");
    w.Integers({vertexCount});
    w.FloatRecords(normals, 3);
    w.Integers({faceCount});
    w.FaceArray(faces);
    w.End();
    w.BlankLine();

    w.Begin("MeshTextureCoords");
    w.Integers({vertexCount});
    w.FloatRecords(uvs, 2);
    w.End();
    w.BlankLine();

    w.Begin("MeshMaterialList");
    w.Integers({uint32_t(mesh.Materials().size())});
    w.Integers({faceCount});
    w.IntegerArray(faceMaterials);
    for (const XMaterial& m : mesh.Materials()) {
        WriteMaterial(w, m);
    }
    w.End();
    w.End();
    w.End();
    return w.Finish();
}
