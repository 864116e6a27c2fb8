// Why the last D3DXLoadMeshFromXA call on this thread failed, where the D3DX
// in use can say: our own reader gives its message, the SDK's D3DX gives none
// (the reason is then empty).
#pragma once

#include <string>

std::string LastLoadReason();
