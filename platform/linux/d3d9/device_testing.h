// For tests and tools only, not part of d3d9.h: reading back what a device
// created by Direct3DCreate9 has drawn.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::d3d9 {

// The back buffer as D3DCOLOR values (0xAARRGGBB), top row first. False for
// a device that draws nothing (NULLREF).
bool ReadBackBuffer(IDirect3DDevice9* device, std::vector<uint32_t>& pixels, UINT& width, UINT& height);

// What draws for the device: its renderer's path and driver, as the
// statistics' "renderer:" line names them; "" for NULLREF.
std::string DescribeRenderer(IDirect3DDevice9* device);

}  // namespace platform::d3d9
