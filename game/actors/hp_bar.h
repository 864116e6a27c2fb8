#pragma once

#include <d3d9.h>
#include <d3dx9.h>

// A hit-point gauge drawn in screen space with a sprite: two strips of
// "./data/hp.bmp", one texel of width per hit point. Its owner releases the
// texture and then the sprite.
class HpBar {
public:
    HpBar() : sprite(nullptr), texture(nullptr) {}

    bool Load(IDirect3DDevice9* device);
    // The background strip maxHp wide, then the current strip hp wide over
    // it, both with their top-left corner at (x, y).
    void Draw(int maxHp, int hp, float x, float y);

    ID3DXSprite* sprite;
    IDirect3DTexture9* texture;
};
