// xmeshinfo's report on fixture files, over the recording device.
#include "recording_device/recording_device.h"
#include "xmesh_info.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(XMeshInfo, ReportsLoadedAndFailedFiles)
{
    testsupport::RecordingDevice device;
    const std::string dir = VALDRUNE_FIXTURE_DIR "/";
    std::ostringstream out;
    const int status = RunXMeshInfo(&device, {dir + "two_materials.x", dir + "truncated.x"}, out);
    std::string text = out.str();
    for (size_t at; (at = text.find(dir)) != std::string::npos;) text.erase(at, dir.size());
    EXPECT_EQ(text,
              "two_materials.x\tOK\tvertices=5 faces=3 materials=2 fvf=0x12\n"
              "  subset 0 faces=1\n"
              "  subset 1 faces=2\n"
              "  material 0 diffuse=0.8000,0.7000,0.6000,1.0000 specular=0.2500,0.2500,0.2500 power=12.5000 "
              "emissive=0.0000,0.0000,0.1000 texture=stone wall.bmp\n"
              "  material 1 diffuse=0.5000,0.5000,0.5000,0.5000 specular=0.0000,0.0000,0.0000 power=0.0000 "
              "emissive=0.0000,0.0000,0.0000 texture=-\n"
              "  bounds min=10.0000,0.0000,-2.0000 max=11.0000,2.0000,-1.5000\n"
              "truncated.x\tFAIL\t0x88760B59\n"
              "  error: file ends before a vertex coordinate at line 5\n");
    EXPECT_EQ(status, 1);

    std::ostringstream good;
    EXPECT_EQ(RunXMeshInfo(&device, {dir + "two_materials.x"}, good), 0);
}
