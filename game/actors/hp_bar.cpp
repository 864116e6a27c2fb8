#include "actors/hp_bar.h"

#include "app/startup_failure.h"

#include <cstdio>
#include <string>

namespace {
const char kBarPath[] = "./data/hp.bmp";
}  // namespace

bool HpBar::Load(IDirect3DDevice9* device)
{
    const HRESULT loaded = D3DXCreateTextureFromFileA(device, kBarPath, &texture);
    if (FAILED(loaded)) {
        texture = nullptr;
        SetStartupFailure(DescribeFileFailure(kBarPath, loaded));
        return false;
    }
    const HRESULT created = D3DXCreateSprite(device, &sprite);
    if (FAILED(created)) {
        sprite = nullptr;
        char line[80];
        std::snprintf(line, sizeof line, "creating a sprite failed (error 0x%08lX)",
                      static_cast<unsigned long>(static_cast<DWORD>(created)));
        SetStartupFailure(line);
        return false;
    }
    return true;
}

void HpBar::Draw(int maxHp, int hp, float x, float y)
{
    // Rows 0 to 14 hold the current-HP strip, rows 15 to 29 the background.
    // Neither width is clamped to the other: more hit points than the
    // maximum draw past the background.
    const RECT background = {0, 15, maxHp, 30};
    const RECT current = {0, 0, hp, 15};
    const D3DXVECTOR3 position(x, y, 0.0f);
    sprite->Begin(D3DXSPRITE_ALPHABLEND);
    sprite->Draw(texture, &background, nullptr, &position, 0xFFFFFFFF);
    // A negative width would be a reversed rectangle: nothing is left to show.
    if (hp >= 0)
        sprite->Draw(texture, &current, nullptr, &position, 0xFFFFFFFF);
    sprite->End();
}
