#include "icon.h"

#include "textures.h"

namespace {

// Bar layout in icon pixels: [x0, x1) × [y0, y1), green up to xSplit.
constexpr int kBarX0 = 6;
constexpr int kBarX1 = 58;
constexpr int kBarY0 = 4;
constexpr int kBarY1 = 12;
constexpr int kBarSplit = 42;
// Height of each strip (current and background) in the gauge texture.
constexpr int kHpStripRows = 15;

constexpr int kDiscCentreX = 32;
constexpr int kDiscCentreY = 38;
constexpr int kDiscRadius = 22;

}  // namespace

Image MakeIcon()
{
    const Image ground = MakeGround();
    const Image fur = MakeTigerFur();
    const Image gauge = MakeHpBar();
    const Rgb outline{34, 22, 16};

    Image icon(kIconSize, kIconSize);
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            icon.Set(x, y, ground.At(x, y));
            // Integer distances only, so the edge is the same on every system.
            const int dx = x - kDiscCentreX;
            const int dy = y - kDiscCentreY;
            const int distanceSquared = dx * dx + dy * dy;
            if (distanceSquared < kDiscRadius * kDiscRadius) {
                const bool rim = distanceSquared > (kDiscRadius - 2) * (kDiscRadius - 2);
                icon.Set(x, y, rim ? outline : fur.At(x % fur.Width(), y % fur.Height()));
            }
        }
    }
    for (int y = kBarY0; y < kBarY1; ++y) {
        const int row = (y - kBarY0) * kHpStripRows / (kBarY1 - kBarY0);
        for (int x = kBarX0; x < kBarX1; ++x) {
            icon.Set(x, y, gauge.At(x, x < kBarSplit ? row : kHpStripRows + row));
        }
    }
    return icon;
}
