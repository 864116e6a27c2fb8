// The presentation the layer's tests ask their devices for: a small windowed
// back buffer, with the given presentation interval.
#pragma once

#include <d3d9.h>

inline D3DPRESENT_PARAMETERS SmallWindowedParams(UINT interval = D3DPRESENT_INTERVAL_IMMEDIATE)
{
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 48;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.PresentationInterval = interval;
    return p;
}
