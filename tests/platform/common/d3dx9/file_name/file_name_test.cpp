// File names written on Windows, resolved against a folder tree made for
// each test in a temporary directory that is the working directory meanwhile.
#include "d3dx9/file_name.h"
#include "recording_device/recording_device.h"

#include <d3dx9.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class FileNameTest : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = fs::temp_directory_path() / ("valdrune_file_name_" + std::to_string(getpid()));
        fs::remove_all(root_);
        // root/outside.bmp lies beside the working directory root/work.
        for (const char* file :
             {"outside.bmp", "work/exact.bmp", "work/data/Cowboy_Skin.bmp", "work/data/textures/wood.bmp",
              "work/back\\slash.bmp", "work/twins/a.bmp", "work/twins/A.BMP"}) {
            fs::create_directories((root_ / file).parent_path());
            std::ofstream(root_ / file) << file;
        }
        previous_ = fs::current_path();
        fs::current_path(root_ / "work");
    }

    void TearDown() override
    {
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    fs::path root_;
    fs::path previous_;
};

TEST_F(FileNameTest, ResolvesAsWindowsDoesWithoutLeavingWhatTheNameReaches)
{
    struct Case {
        const char* name;
        const char* resolved;
    };
    const Case cases[] = {
        // Exact names first, whatever characters they hold.
        {"exact.bmp", "exact.bmp"},
        {"data/Cowboy_Skin.bmp", "data/Cowboy_Skin.bmp"},
        {"back\\slash.bmp", "back\\slash.bmp"},
        {"data//textures///wood.bmp", "data//textures///wood.bmp"},
        // '\' is a separator; runs of separators count as one.
        {"data\\textures\\wood.bmp", "data/textures/wood.bmp"},
        {"data\\\\textures\\\\wood.bmp", "data/textures/wood.bmp"},
        {".\\data\\/textures\\wood.bmp", "./data/textures/wood.bmp"},
        // Letter case ignored per component.
        {".\\DATA\\Cowboy_Skin.BMP", "./data/Cowboy_Skin.bmp"},
        {"Data\\TEXTURES\\Wood.Bmp", "data/textures/wood.bmp"},
        {"EXACT.bmp", "exact.bmp"},
        // Several entries match: the first in byte order.
        {"twins\\a.Bmp", "twins/A.BMP"},
        // ".." only where the name writes it.
        {"..\\OUTSIDE.bmp", "../outside.bmp"},
        {"data\\..\\Exact.BMP", "data/../exact.bmp"},
        // Nothing found: the mapped name, which fails to open.
        {"missing\\file.bmp", "missing/file.bmp"},
        // A separator at the end names a folder: kept, so no file opens.
        {"data\\textures\\wood.bmp\\", "data/textures/wood.bmp/"},
        {"Data\\TEXTURES\\Wood.Bmp\\", "data/textures/wood.bmp/"},
        {"data/textures/", "data/textures/"},
        {"data\\missing\\wood.bmp", "data/missing/wood.bmp"},
        {"outside.bmp", "outside.bmp"},
        // Rooted at a drive or a server on Windows: left as written.
        {"\\outside.bmp", "\\outside.bmp"},
        {"\\\\server\\share\\exact.bmp", "\\\\server\\share\\exact.bmp"},
        {"C:\\data\\Cowboy_Skin.bmp", "C:\\data\\Cowboy_Skin.bmp"},
        {"C:exact.bmp", "C:exact.bmp"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string resolved = platform::d3dx9::ResolveFileName(c.name);
        EXPECT_EQ(resolved, c.resolved) << c.name;
        EXPECT_TRUE(resolved.empty() || resolved[0] != '/') << c.name << " became absolute: " << resolved;
    }
}

TEST_F(FileNameTest, AbsoluteNamesStayAbsolute)
{
    const std::string work = (root_ / "work").string();
    EXPECT_EQ(platform::d3dx9::ResolveFileName(work + "\\DATA\\cowboy_skin.BMP"), work + "/data/Cowboy_Skin.bmp");
    EXPECT_EQ(platform::d3dx9::ResolveFileName(work + "/data/Cowboy_Skin.bmp"), work + "/data/Cowboy_Skin.bmp");
}

TEST_F(FileNameTest, D3DXOpensMeshesAndTexturesByWindowsNames)
{
    fs::copy_file(VALDRUNE_FIXTURE_DIR "/x/two_materials.x", "data/Two_Materials.x");
    fs::copy_file(VALDRUNE_FIXTURE_DIR "/images/quad_rgb.png", "data/textures/quad_rgb.png");
    testsupport::RecordingDevice device;
    for (const char* name : {".\\DATA\\two_materials.X", "data/Two_Materials.x"}) {
        ID3DXMesh* mesh = nullptr;
        ASSERT_EQ(D3DXLoadMeshFromXA(name, D3DXMESH_SYSTEMMEM, &device, nullptr, nullptr, nullptr, nullptr, &mesh),
                  D3D_OK)
            << name;
        EXPECT_EQ(mesh->GetNumFaces(), 3u) << name;
        mesh->Release();
    }
    for (const char* name : {"Data\\Textures\\QUAD_RGB.PNG", "data/textures/quad_rgb.png"}) {
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileA(&device, name, &texture), D3D_OK) << name;
        texture->Release();
    }
    // A name that reaches nothing fails as before.
    ID3DXMesh* mesh = nullptr;
    EXPECT_LT(
        D3DXLoadMeshFromXA("data\\missing.x", D3DXMESH_SYSTEMMEM, &device, nullptr, nullptr, nullptr, nullptr, &mesh),
        0);
    IDirect3DTexture9* texture = nullptr;
    EXPECT_LT(D3DXCreateTextureFromFileA(&device, "\\data\\textures\\quad_rgb.png", &texture), 0);
}

}  // namespace
