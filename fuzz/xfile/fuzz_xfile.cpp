// libFuzzer target: any bytes given to the .x mesh loader must give a mesh or
// a failure, never a crash, hang or runaway allocation.
#include "d3dx9/xfile/xfile_reader.h"
#include "recording_device/recording_device.h"

#include <d3dx9.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const platform::xfile::XFileResult result = platform::xfile::ReadXFile(data, size);
    if (FAILED(result.hr) && result.message.empty())
        __builtin_trap();
    if (SUCCEEDED(result.hr))
        platform::xfile::ComputeAdjacency(result.mesh);

    // The public entry point and the returned mesh, drawn on a device that
    // only counts calls.
    static testsupport::RecordingDevice device;
    device.SetRecording(false);
    ID3DXMesh* mesh = nullptr;
    ID3DXBuffer* materials = nullptr;
    ID3DXBuffer* adjacency = nullptr;
    DWORD count = 0;
    if (SUCCEEDED(D3DXLoadMeshFromXInMemory(data, DWORD(size), D3DXMESH_SYSTEMMEM, &device, &adjacency, &materials,
                                            nullptr, &count, &mesh))) {
        for (DWORD i = 0; i <= count; ++i) mesh->DrawSubset(i);
        mesh->Release();
        materials->Release();
        adjacency->Release();
    }
    return 0;
}
