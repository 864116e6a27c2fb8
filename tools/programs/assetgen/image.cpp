#include "image.h"

#include <algorithm>
#include <stdexcept>

Image::Image(int width, int height, Rgb fill) : width(width), height(height)
{
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("image size must be positive");
    }
    pixels.assign(static_cast<size_t>(width) * height, fill);
}

void Image::FillRect(int x0, int y0, int x1, int y1, Rgb colour)
{
    for (int y = std::max(y0, 0); y < std::min(y1, height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width); ++x) {
            Set(x, y, colour);
        }
    }
}

namespace {

void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Image& image)
{
    const uint32_t fileHeaderSize = 14;
    const uint32_t infoHeaderSize = 40;
    const uint32_t stride = (static_cast<uint32_t>(image.Width()) * 3 + 3) / 4 * 4;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(image.Height());
    const uint32_t pixelsPerMetre = 2835;  // 72 dots per inch

    std::vector<uint8_t> out;
    out.reserve(fileHeaderSize + infoHeaderSize + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutU32(out, fileHeaderSize + infoHeaderSize + pixelBytes);
    PutU32(out, 0);  // two reserved words
    PutU32(out, fileHeaderSize + infoHeaderSize);
    PutU32(out, infoHeaderSize);
    PutU32(out, static_cast<uint32_t>(image.Width()));
    PutU32(out, static_cast<uint32_t>(image.Height()));  // positive: bottom-up
    PutU16(out, 1);                                      // planes
    PutU16(out, 24);                                     // bits per pixel
    PutU32(out, 0);                                      // BI_RGB
    PutU32(out, pixelBytes);
    PutU32(out, pixelsPerMetre);
    PutU32(out, pixelsPerMetre);
    PutU32(out, 0);  // colours used
    PutU32(out, 0);  // important colours
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Rgb c = image.At(x, y);
            out.push_back(c.blue);
            out.push_back(c.green);
            out.push_back(c.red);
        }
        for (uint32_t pad = static_cast<uint32_t>(image.Width()) * 3; pad < stride; ++pad) {
            out.push_back(0);
        }
    }
    return out;
}
