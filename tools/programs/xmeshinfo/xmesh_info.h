// xmeshinfo: loads .x files through D3DXLoadMeshFromXA and prints what the
// loaded mesh holds, one block per file.
#pragma once

#include <d3d9.h>

#include <ostream>
#include <string>
#include <vector>

// Loads each file with D3DXMESH_SYSTEMMEM on the given device and writes its
// report to out. Returns 0 when every file loaded, 1 otherwise.
int RunXMeshInfo(IDirect3DDevice9* device, const std::vector<std::string>& files, std::ostream& out);
