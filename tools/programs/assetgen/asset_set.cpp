#include "asset_set.h"

#include <cstdio>

#include "image.h"
#include "models.h"
#include "textures.h"
#include "x_mesh_file.h"

namespace {

AssetFile MeshFile(const std::string& name, const MeshBuilder& mesh)
{
    return {name, EncodeXMesh(mesh)};
}

}  // namespace

std::vector<AssetFile> GenerateAssets()
{
    return {
        MeshFile("Cowboy.x", MakeCowboy()),
        MeshFile("tiger.x", MakeTiger()),
        MeshFile("shot.x", MakeShot()),
        MeshFile("EnemyShot.x", MakeEnemyShot()),
        MeshFile("EnemyBigShot.x", MakeEnemyBigShot()),
        {"cowboy_skin.bmp", EncodeBmp24(MakeCowboyAtlas())},
        {"tiger_fur.bmp", EncodeBmp24(MakeTigerFur())},
        {"hp.bmp", EncodeBmp24(MakeHpBar())},
        {"tex1.bmp", EncodeBmp24(MakeGround())},
    };
}

bool WriteFile(const std::vector<uint8_t>& bytes, const std::string& path)
{
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "assetgen: cannot create %s\n", path.c_str());
        return false;
    }
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), out);
    const bool closed = std::fclose(out) == 0;
    if (written != bytes.size() || !closed) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WriteAssets(const std::vector<AssetFile>& files, const std::string& folder)
{
    for (const AssetFile& file : files) {
        if (!WriteFile(file.bytes, folder + "/" + file.name)) {
            return false;
        }
    }
    return true;
}
