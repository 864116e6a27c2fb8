#include "textures.h"

#include <algorithm>
#include <vector>

#include "rng.h"

namespace {

uint8_t ClampByte(double value)
{
    if (value <= 0.0) {
        return 0;
    }
    if (value >= 255.0) {
        return 255;
    }
    return static_cast<uint8_t>(value + 0.5);
}

Rgb Scale(Rgb c, double factor)
{
    return {ClampByte(c.red * factor), ClampByte(c.green * factor), ClampByte(c.blue * factor)};
}

Rgb Mix(Rgb a, Rgb b, double t)
{
    return {ClampByte(a.red + (b.red - a.red) * t), ClampByte(a.green + (b.green - a.green) * t),
            ClampByte(a.blue + (b.blue - a.blue) * t)};
}

// Value noise on a lattice of cells × cells points that wraps at its edges,
// so a picture built from it tiles without seams.
class WrappingNoise {
public:
    WrappingNoise(int cells, Rng& rng) : cells(cells), values(static_cast<size_t>(cells) * cells)
    {
        for (double& v : values) {
            v = rng.Unit();
        }
    }

    // x and y in lattice units; the result lies in [0, 1).
    double At(double x, double y) const
    {
        const int x0 = static_cast<int>(x);
        const int y0 = static_cast<int>(y);
        const double fx = Smooth(x - x0);
        const double fy = Smooth(y - y0);
        const double top = Value(x0, y0) + (Value(x0 + 1, y0) - Value(x0, y0)) * fx;
        const double bottom = Value(x0, y0 + 1) + (Value(x0 + 1, y0 + 1) - Value(x0, y0 + 1)) * fx;
        return top + (bottom - top) * fy;
    }

private:
    static double Smooth(double t) { return t * t * (3.0 - 2.0 * t); }
    double Value(int x, int y) const { return values[static_cast<size_t>(y % cells) * cells + x % cells]; }

    int cells;
    std::vector<double> values;
};

void FillCell(Image& atlas, CowboyCell cell, Rgb base, double grain, Rng& rng)
{
    const int index = static_cast<int>(cell);
    const int x0 = (index % 4) * kCowboyCellSize;
    const int y0 = (index / 4) * kCowboyCellSize;
    for (int y = y0; y < y0 + kCowboyCellSize; ++y) {
        for (int x = x0; x < x0 + kCowboyCellSize; ++x) {
            atlas.Set(x, y, Scale(base, 1.0 - grain + 2.0 * grain * rng.Unit()));
        }
    }
}

// Paints into a cell in the cell's own texel coordinates.
void CellRect(Image& atlas, CowboyCell cell, int x0, int y0, int x1, int y1, Rgb colour)
{
    const int index = static_cast<int>(cell);
    const int cx = (index % 4) * kCowboyCellSize;
    const int cy = (index / 4) * kCowboyCellSize;
    atlas.FillRect(cx + x0, cy + y0, cx + x1, cy + y1, colour);
}

}  // namespace

UvRect CowboyCellRect(CowboyCell cell)
{
    const int index = static_cast<int>(cell);
    const double size = kCowboyAtlasSize;
    const double x0 = (index % 4) * kCowboyCellSize;
    const double y0 = (index / 4) * kCowboyCellSize;
    return {(x0 + 2) / size, (y0 + 2) / size, (x0 + kCowboyCellSize - 2) / size, (y0 + kCowboyCellSize - 2) / size};
}

Image MakeCowboyAtlas()
{
    Image atlas(kCowboyAtlasSize, kCowboyAtlasSize, {128, 128, 128});
    Rng rng(0xC0B0Du);
    const Rgb skin{226, 174, 132};
    FillCell(atlas, CowboyCell::Skin, skin, 0.03, rng);

    FillCell(atlas, CowboyCell::Face, skin, 0.03, rng);
    const Rgb hair{72, 46, 26};
    CellRect(atlas, CowboyCell::Face, 0, 0, 16, 4, hair);
    CellRect(atlas, CowboyCell::Face, 4, 6, 6, 8, {34, 24, 18});
    CellRect(atlas, CowboyCell::Face, 10, 6, 12, 8, {34, 24, 18});
    CellRect(atlas, CowboyCell::Face, 7, 7, 9, 10, Scale(skin, 0.85));
    CellRect(atlas, CowboyCell::Face, 4, 10, 12, 11, {88, 54, 30});
    CellRect(atlas, CowboyCell::Face, 5, 11, 11, 12, {88, 54, 30});
    CellRect(atlas, CowboyCell::Face, 6, 12, 10, 13, {150, 64, 54});

    // A red plaid: dark bands every four texels both ways, darker where they cross.
    FillCell(atlas, CowboyCell::Shirt, {186, 36, 34}, 0.02, rng);
    for (int i = 0; i < kCowboyCellSize; i += 4) {
        CellRect(atlas, CowboyCell::Shirt, i, 0, i + 1, 16, {120, 20, 22});
        CellRect(atlas, CowboyCell::Shirt, 0, i, 16, i + 1, {120, 20, 22});
        for (int j = 0; j < kCowboyCellSize; j += 4) {
            CellRect(atlas, CowboyCell::Shirt, i, j, i + 1, j + 1, {70, 12, 14});
        }
    }

    FillCell(atlas, CowboyCell::Jeans, {56, 82, 140}, 0.08, rng);
    FillCell(atlas, CowboyCell::Boots, {84, 50, 28}, 0.05, rng);
    FillCell(atlas, CowboyCell::HatFelt, {168, 120, 70}, 0.05, rng);
    FillCell(atlas, CowboyCell::HatBand, {58, 36, 22}, 0.03, rng);
    FillCell(atlas, CowboyCell::Belt, {46, 32, 22}, 0.03, rng);
    FillCell(atlas, CowboyCell::Buckle, {232, 192, 64}, 0.06, rng);

    FillCell(atlas, CowboyCell::Bandana, {34, 56, 132}, 0.02, rng);
    for (int y = 2; y < kCowboyCellSize; y += 5) {
        for (int x = 2 + (y % 2) * 2; x < kCowboyCellSize; x += 4) {
            CellRect(atlas, CowboyCell::Bandana, x, y, x + 1, y + 1, {236, 236, 230});
        }
    }

    FillCell(atlas, CowboyCell::Holster, {128, 74, 36}, 0.05, rng);
    FillCell(atlas, CowboyCell::Hair, hair, 0.05, rng);
    return atlas;
}

Image MakeTigerFur()
{
    const int size = 64;
    Image fur(size, size);
    Rng rng(0x71E6u);
    WrappingNoise wobble(8, rng);
    WrappingNoise thickness(8, rng);
    const Rgb orange{232, 128, 34};
    const Rgb dark{34, 22, 16};
    const int bands = 5;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Dark bands along u that wander up and down and thin out in
            // places; the noise wraps both ways, so the fur closes seamlessly
            // round a limb and along it.
            const double nx = x * 8.0 / size;
            const double ny = y * 8.0 / size;
            const double shift = (wobble.At(nx, ny) - 0.5) * 7.0;
            double phase = (y + shift) * bands / size;
            phase -= static_cast<int>(phase + 8.0) - 8;  // fractional part, also below 0
            const double width = 0.08 + 0.28 * thickness.At(nx, ny);
            Rgb c = Scale(orange, 0.92 + 0.16 * rng.Unit());
            if (phase < width) {
                c = Scale(dark, 0.8 + 0.4 * rng.Unit());
            }
            fur.Set(x, y, c);
        }
    }
    return fur;
}

Image MakeHpBar()
{
    Image bar(256, 32, {0, 0, 0});
    // Current hit points: a bright green strip with a light top edge and a
    // dark rim, so a filtered edge next to the background does not bleed.
    bar.FillRect(0, 0, 256, 15, {48, 214, 56});
    bar.FillRect(0, 1, 256, 5, {150, 250, 120});
    bar.FillRect(0, 0, 256, 1, {20, 110, 24});
    bar.FillRect(0, 14, 256, 15, {20, 110, 24});
    // Background: dark red with a darker rim.
    bar.FillRect(0, 15, 256, 30, {132, 20, 22});
    bar.FillRect(0, 15, 256, 16, {60, 6, 8});
    bar.FillRect(0, 29, 256, 30, {60, 6, 8});
    return bar;
}

Image MakeGround()
{
    const int size = 128;
    Image ground(size, size);
    Rng rng(0x6A55u);
    WrappingNoise broad(4, rng);
    WrappingNoise fine(16, rng);
    const Rgb grass{98, 150, 60};
    const Rgb dryGrass{150, 160, 74};
    const Rgb earth{128, 100, 66};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double b = broad.At(x * 4.0 / size, y * 4.0 / size);
            const double f = fine.At(x * 16.0 / size, y * 16.0 / size);
            Rgb c = Mix(grass, dryGrass, std::clamp((f - 0.3) * 1.2, 0.0, 1.0));
            // Bare earth shows through where the broad noise is lowest.
            const double bare = std::clamp((0.32 - b) * 6.0 + (f - 0.5) * 0.6, 0.0, 0.6);
            c = Mix(c, earth, bare);
            ground.Set(x, y, Scale(c, 0.86 + 0.24 * rng.Unit()));
        }
    }
    return ground;
}
