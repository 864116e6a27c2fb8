#include "icon.h"

#include <algorithm>
#include <string>

#include "textures.h"

namespace {

// Layout of the 64-pixel icon, scaled for the others: the bar is
// [x0, x1) × [y0, y1), green up to xSplit.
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
constexpr int kRimWidth = 2;

// A 64-pixel layout coordinate at the given icon size.
int Scaled(int coordinate, int size)
{
    return coordinate * size / kIconSize;
}

}  // namespace

Image MakeIcon(int size)
{
    const Image ground = MakeGround();
    const Image fur = MakeTigerFur();
    const Image gauge = MakeHpBar();
    const Rgb outline{34, 22, 16};

    const int centreX = Scaled(kDiscCentreX, size);
    const int centreY = Scaled(kDiscCentreY, size);
    const int radius = Scaled(kDiscRadius, size);
    // Never thinner than at 64 pixels.
    const int inner = radius - std::max(kRimWidth, Scaled(kRimWidth, size));
    Image icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            icon.Set(x, y, ground.At(x % ground.Width(), y % ground.Height()));
            // Integer distances only, so the edge is the same on every system.
            const int dx = x - centreX;
            const int dy = y - centreY;
            const int distanceSquared = dx * dx + dy * dy;
            if (distanceSquared < radius * radius) {
                const bool rim = distanceSquared > inner * inner;
                icon.Set(x, y, rim ? outline : fur.At(x % fur.Width(), y % fur.Height()));
            }
        }
    }
    const int barY0 = Scaled(kBarY0, size);
    const int barY1 = Scaled(kBarY1, size);
    const int barSplit = Scaled(kBarSplit, size);
    for (int y = barY0; y < barY1; ++y) {
        const int row = (y - barY0) * kHpStripRows / (barY1 - barY0);
        for (int x = Scaled(kBarX0, size); x < Scaled(kBarX1, size); ++x) {
            icon.Set(x, y, gauge.At(x % gauge.Width(), x < barSplit ? row : kHpStripRows + row));
        }
    }
    return icon;
}

int ParseIconSize(const char* text)
{
    for (const int size : kIconSizes) {
        if (std::to_string(size) == text)
            return size;
    }
    return 0;
}
