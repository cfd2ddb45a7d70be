/*
 * Blurs a picture with repeated box blurs, each split into a row pass and a column pass. blurLine
 * keeps a running sum per colour channel, so the work per pixel does not grow with the radius.
 */
#include "platform/ui/hud/ImageBlur.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ui {

namespace {

// One box blur of a line of `count` pixels spaced `stride` apart, from `in` into `out`; edges
// repeat the end pixels.
void blurLine(const std::uint32_t* in, std::uint32_t* out, int count, int stride, int radius) {
    const int window = 2 * radius + 1;
    std::array<std::uint64_t, 4> sum{};
    const auto add = [&](std::uint32_t pixel, int sign) {
        for (int c = 0; c < 4; ++c) sum[c] += std::uint64_t(std::int64_t(sign) * ((pixel >> (8 * c)) & 0xFF));
    };
    const auto at = [&](int i) { return in[std::clamp(i, 0, count - 1) * stride]; };
    // Fills the window for pixel 0. With radius 1 and values 10, 20, 30 the sum is 10+10+20 = 40,
    // giving 13; the next steps give 60 and 80, so 20 and 27.
    for (int i = -radius; i <= radius; ++i) add(at(i), 1);
    for (int i = 0; i < count; ++i) {
        std::uint32_t pixel = 0;
        // Adding half the window rounds to nearest, and the result stays within 255, so no channel
        // spills into the next.
        for (int c = 0; c < 4; ++c) pixel |= std::uint32_t((sum[c] + window / 2) / window) << (8 * c);
        out[i * stride] = pixel;
        add(at(i + radius + 1), 1);
        // Reads an input pixel already passed, so `in` and `out` must be separate buffers.
        add(at(i - radius), -1);
    }
}

}  // namespace

gfx::Image boxBlurredImage(const gfx::Image& image, double radius, int passes) {
    if (image.isNull()) return image;
    const gfx::Image upright = image.normalized();
    // Half the radius in pixels, rounded down: 40 points at scale 1 give 20, while 1.9 gives 0 and
    // no blur.
    const int pixelRadius = static_cast<int>(radius * upright.scale() / 2);
    if (pixelRadius < 1 || passes < 1) return image;
    const int width = upright.pixelWidth();
    const int height = upright.pixelHeight();
    const auto source = upright.pixels();
    std::vector<std::uint32_t> a(source.begin(), source.end());
    std::vector<std::uint32_t> b(a.size());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) blurLine(&a[std::size_t(y) * width], &b[std::size_t(y) * width], width, 1, pixelRadius);
        // Columns go back from b to a, so the result is in a after every pass.
        for (int x = 0; x < width; ++x) blurLine(&b[x], &a[x], height, width, pixelRadius);
    }
    return gfx::Image::fromPixels(width, height, std::move(a), upright.scale());
}

}  // namespace ui
