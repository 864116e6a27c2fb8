#include "recording_device.h"
#include "xmesh_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

TEST(Scratch, Dump)
{
    testsupport::RecordingDevice device;
    std::vector<std::string> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(std::string(getenv("VALDRUNE_SHARED_DIR")) + "/xcorpus")) {
        std::string p = e.path().string();
        std::string ext = e.path().extension().string();
        if (ext == ".x" || ext == ".X")
            files.push_back(p);
    }
    std::sort(files.begin(), files.end());
    RunXMeshInfo(&device, files, std::cout);
}
