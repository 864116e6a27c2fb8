#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// An opaque RGB picture, row 0 at the top.
class Image {
public:
    Image(int width, int height, Rgb fill = {});

    int Width() const { return width; }
    int Height() const { return height; }
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    void Set(int x, int y, Rgb colour) { pixels[static_cast<std::size_t>(y) * width + x] = colour; }
    // Fills the rectangle [x0, x1) × [y0, y1), clipped to the picture.
    void FillRect(int x0, int y0, int x1, int y1, Rgb colour);

private:
    int width;
    int height;
    std::vector<Rgb> pixels;
};

// The picture as an uncompressed 24-bit BMP file (BITMAPINFOHEADER, rows
// bottom-up, each padded to four bytes).
std::vector<uint8_t> EncodeBmp24(const Image& image);
