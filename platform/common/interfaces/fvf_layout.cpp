#include "interfaces/fvf_layout.h"

namespace platform::d3d9 {

FvfLayout DescribeFvf(DWORD fvf)
{
    FvfLayout layout;
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
        case D3DFVF_XYZ:
            offset = 12;
            break;
        case D3DFVF_XYZRHW:
            offset = 16;
            layout.transformed = true;
            break;
        case D3DFVF_XYZW:
            offset = 16;
            break;
        case D3DFVF_XYZB1:
        case D3DFVF_XYZB2:
        case D3DFVF_XYZB3:
        case D3DFVF_XYZB4:
        case D3DFVF_XYZB5:
            offset = 12 + 4 * (((fvf & 0xe) - D3DFVF_XYZRHW) / 2);  // B1 (0x6) has one weight
            layout.blended = true;
            break;
        default:
            return layout;
    }
    if (fvf & D3DFVF_NORMAL) {
        layout.normal = int(offset);
        offset += 12;
    }
    if (fvf & D3DFVF_PSIZE)
        offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = int(offset);
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        layout.specular = int(offset);
        offset += 4;
    }
    const UINT texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    if (texCount > 8)
        return layout;
    layout.texCount = texCount;
    for (UINT i = 0; i < texCount; ++i) {
        // Two bits per set from bit 16: 0 = two floats, 1 = three, 2 = four, 3 = one.
        static const UINT kComponents[4] = {2, 3, 4, 1};
        const UINT components = kComponents[(fvf >> (16 + 2 * i)) & 3];
        layout.texCoord[i] = int(offset);
        layout.texComponents[i] = components;
        offset += 4 * components;
    }
    layout.size = offset;
    layout.valid = true;
    return layout;
}

uint64_t ElementsForPrimitives(D3DPRIMITIVETYPE type, UINT count)
{
    const uint64_t n = count;
    switch (type) {
        case D3DPT_POINTLIST:
            return n;
        case D3DPT_LINELIST:
            return 2 * n;
        case D3DPT_LINESTRIP:
            return n + 1;
        case D3DPT_TRIANGLELIST:
            return 3 * n;
        case D3DPT_TRIANGLESTRIP:
        case D3DPT_TRIANGLEFAN:
            return n + 2;
        default:
            return 0;
    }
}

}  // namespace platform::d3d9
