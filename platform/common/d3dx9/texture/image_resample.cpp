#include "d3dx9/texture/image_resample.h"

#include <algorithm>

namespace platform::d3dx9 {
namespace {

struct Tap {
    uint32_t index;
    float weight;
};

// For each of `to` destination cells, the source cells of a line of `from`
// that it covers and their share of the cell. Taps of cell i are
// taps[first[i]] .. taps[first[i + 1] - 1].
void BuildTaps(uint32_t from, uint32_t to, std::vector<Tap>& taps, std::vector<uint32_t>& first)
{
    taps.clear();
    first.assign(size_t(to) + 1, 0);
    const double scale = double(from) / to;
    for (uint32_t i = 0; i < to; ++i) {
        first[i] = uint32_t(taps.size());
        const double begin = i * scale;
        const double end = (i + 1) * scale;
        for (uint32_t s = uint32_t(begin); s < from && s < end; ++s) {
            const double covered = std::min(end, double(s + 1)) - std::max(begin, double(s));
            if (covered > 0)
                taps.push_back({s, float(covered / scale)});
        }
    }
    first[to] = uint32_t(taps.size());
}

uint32_t ToByte(float v)
{
    return uint32_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

}  // namespace

uint32_t NextPowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n) p <<= 1;
    return p;
}

uint32_t MipLevelCount(uint32_t width, uint32_t height)
{
    uint32_t levels = 1;
    for (uint32_t size = std::max(width, height); size > 1; size >>= 1) ++levels;
    return levels;
}

void StretchImage(const DecodedImage& source, uint32_t width, uint32_t height, DecodedImage& out)
{
    out.width = width;
    out.height = height;
    out.hasAlpha = source.hasAlpha;
    if (width == source.width && height == source.height) {
        out.pixels = source.pixels;
        return;
    }
    std::vector<Tap> xTaps, yTaps;
    std::vector<uint32_t> xFirst, yFirst;
    BuildTaps(source.width, width, xTaps, xFirst);
    BuildTaps(source.height, height, yTaps, yFirst);

    // Row by row, so the working memory is one row of floats whatever the
    // image size: each destination row sums its source rows, each resampled
    // horizontally on the way.
    std::vector<float> sum(size_t(width) * 4);
    out.pixels.assign(size_t(width) * height, 0);
    for (uint32_t y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        for (uint32_t ty = yFirst[y]; ty < yFirst[y + 1]; ++ty) {
            const uint32_t* in = source.pixels.data() + size_t(yTaps[ty].index) * source.width;
            for (uint32_t x = 0; x < width; ++x) {
                float acc[4] = {0, 0, 0, 0};
                for (uint32_t tx = xFirst[x]; tx < xFirst[x + 1]; ++tx) {
                    const uint32_t v = in[xTaps[tx].index];
                    for (int c = 0; c < 4; ++c) acc[c] += float((v >> (8 * c)) & 0xFF) * xTaps[tx].weight;
                }
                for (int c = 0; c < 4; ++c) sum[size_t(x) * 4 + c] += acc[c] * yTaps[ty].weight;
            }
        }
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c) v |= ToByte(sum[size_t(x) * 4 + c]) << (8 * c);
            out.pixels[size_t(y) * width + x] = v;
        }
    }
}

void HalveImage(const DecodedImage& source, DecodedImage& out)
{
    const uint32_t w = std::max(1u, source.width / 2);
    const uint32_t h = std::max(1u, source.height / 2);
    const uint32_t stepX = source.width > 1 ? 2 : 1;
    const uint32_t stepY = source.height > 1 ? 2 : 1;
    const uint32_t count = stepX * stepY;
    out.width = w;
    out.height = h;
    out.hasAlpha = source.hasAlpha;
    out.pixels.assign(size_t(w) * h, 0);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t sum[4] = {0, 0, 0, 0};
            for (uint32_t dy = 0; dy < stepY; ++dy) {
                for (uint32_t dx = 0; dx < stepX; ++dx) {
                    const uint32_t v = source.pixels[size_t(y * stepY + dy) * source.width + x * stepX + dx];
                    for (int c = 0; c < 4; ++c) sum[c] += (v >> (8 * c)) & 0xFF;
                }
            }
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c) v |= ((sum[c] + count / 2) / count) << (8 * c);
            out.pixels[size_t(y) * w + x] = v;
        }
    }
}

}  // namespace platform::d3dx9
