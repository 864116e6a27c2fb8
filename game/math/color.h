#pragma once

#include <d3d9.h>

// A 32-bit ARGB value, alpha in the top byte, as Direct3D's vertex and clear
// colours hold it.
typedef D3DCOLOR Color;

inline Color MakeColor(unsigned alpha, unsigned red, unsigned green, unsigned blue)
{
    return D3DCOLOR_ARGB(alpha, red, green, blue);
}
