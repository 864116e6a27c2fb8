// MB/s of loading one large .x mesh (a grid of quads with normals, texture
// coordinates and two materials inside a frame) in each encoding: our reader
// (parse, split, triangulate, sort: everything D3DXLoadMeshFromX does before
// the mesh object is made) beside assimp's X importer with no post-processing.
#include "d3dx9/xfile/xfile_reader.h"
#include "x_file_writer.h"

#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <assimp/Importer.hpp>

#include <map>

using xfile_writer::XEncoding;

namespace {

constexpr uint32_t kCells = 160;  // 160 x 160 quads: 25,600 polygons, 51,200 triangles

// Builds the whole test file in memory through the writer. Each Begin is closed by its own End, so
// the nesting of the calls is the nesting of the objects in the file.
std::vector<uint8_t> MakeGrid(XEncoding encoding)
{
    xfile_writer::XFileWriter w(encoding, false);
    const uint32_t side = kCells + 1;
    w.Begin("Frame", "Root");
    w.Begin("FrameTransformMatrix");
    // Identity with the translation (2, 0, 3) in its last row.
    w.Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 3, 1});
    w.End();
    w.Begin("Mesh", "Grid");
    w.Integers({side * side});
    std::vector<double> values;
    // Vertices go row by row, so vertex (x, z) has index z * side + x; the face indices below rely
    // on this order. Heights cycle through multiples of 0.125: x = 1, z = 1 gives 10 * 0.125 =
    // 1.25, the highest.
    for (uint32_t z = 0; z < side; ++z)
        for (uint32_t x = 0; x < side; ++x)
            values.insert(values.end(), {x * 0.5, ((x * 7 + z * 3) % 11) * 0.125, z * 0.5});
    w.Floats(values);
    // The braces make a list of one element, the face count 25,600; parentheses would make 25,600
    // zeros instead.
    std::vector<uint32_t> faces{kCells * kCells};
    // Each face is its corner count and four indices. The first quad is 4, 0, 161, 162, 1.
    for (uint32_t z = 0; z < kCells; ++z)
        for (uint32_t x = 0; x < kCells; ++x)
            faces.insert(faces.end(), {4, z * side + x, (z + 1) * side + x, (z + 1) * side + x + 1, z * side + x + 1});
    w.Integers(faces);
    w.Begin("MeshNormals");
    w.Integers({side * side});
    values.clear();
    for (uint32_t i = 0; i < side * side; ++i) values.insert(values.end(), {(i % 5) * 0.1, 1.0, (i % 3) * 0.1});
    w.Floats(values);
    // There is one normal per vertex in the same order, so the position faces serve as the normal
    // faces unchanged.
    w.Integers(faces);
    w.End();
    w.Begin("MeshTextureCoords");
    w.Integers({side * side});
    values.clear();
    for (uint32_t z = 0; z < side; ++z)
        for (uint32_t x = 0; x < side; ++x) values.insert(values.end(), {double(x) / kCells, double(z) / kCells});
    w.Floats(values);
    w.End();
    w.Begin("MeshMaterialList");
    // Material count, face count, then one material index per face.
    std::vector<uint32_t> list{2, kCells * kCells};
    // The material changes every seven faces: 0 to 6 use material 0, 7 to 13 use material 1, so
    // the faces of one material are scattered through the list.
    for (uint32_t i = 0; i < kCells * kCells; ++i) list.push_back((i / 7) % 2);
    w.Integers(list);
    for (int m = 0; m < 2; ++m) {
        w.Begin("Material");
        w.Floats({0.5, 0.5 + m * 0.25, 0.5, 1.0});
        w.Floats({10.0});
        w.Floats({0.2, 0.2, 0.2});
        w.Floats({0.0, 0.0, 0.0});
        w.Begin("TextureFilename");
        w.String(m ? "grass.bmp" : "rock.bmp");
        w.End();
        w.End();
    }
    // Closes the material list, the mesh and the frame, in that order.
    w.End();
    w.End();
    w.End();
    return w.Finish();
}

// Makes each encoding's file on first use and keeps it, so both readers get identical bytes and
// repeated calls of a benchmark don't build it again. References stay valid because a std::map
// never moves its elements on insertion.
const std::vector<uint8_t>& File(XEncoding encoding)
{
    static std::map<XEncoding, std::vector<uint8_t>> files;
    auto found = files.find(encoding);
    if (found == files.end())
        found = files.emplace(encoding, MakeGrid(encoding)).first;
    return found->second;
}

void Ours(benchmark::State& state, XEncoding encoding)
{
    // Fetched before the loop, so building the file is not timed.
    const std::vector<uint8_t>& file = File(encoding);
    for (auto _ : state) {
        // The result is local to the pass, so freeing the mesh is part of the measured time.
        platform::xfile::XFileResult r = platform::xfile::ReadXFile(file.data(), file.size());
        if (FAILED(r.hr)) {
            state.SkipWithError(r.message.c_str());
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(r.mesh.indices.data());
    }
    // Counts bytes as stored: for the compressed encodings the rate is per compressed byte, not
    // per unpacked one.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
    state.counters["file_KiB"] = double(file.size()) / 1024.0;
}

void AssimpX(benchmark::State& state, XEncoding encoding)
{
    const std::vector<uint8_t>& file = File(encoding);
    for (auto _ : state) {
        // The importer owns the scene, so a new one each pass puts its construction and the
        // scene's release inside the timing.
        Assimp::Importer importer;
        // Bytes in memory have no file name, so the "x" hint supplies the extension that selects
        // the importer.
        const aiScene* scene = importer.ReadFileFromMemory(file.data(), file.size(), 0, "x");
        if (!scene) {
            state.SkipWithError(importer.GetErrorString());
            break;
        }
        benchmark::DoNotOptimize(scene->mMeshes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file.size()));
    state.counters["file_KiB"] = double(file.size()) / 1024.0;
}

}  // namespace

BENCHMARK_CAPTURE(Ours, text, XEncoding::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssimpX, text, XEncoding::Text)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, binary, XEncoding::Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssimpX, binary, XEncoding::Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, compressed_binary, XEncoding::CompressedBinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssimpX, compressed_binary, XEncoding::CompressedBinary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, compressed_text, XEncoding::CompressedText)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AssimpX, compressed_text, XEncoding::CompressedText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
