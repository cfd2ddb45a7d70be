/*
 * Converts between straight RGBA bytes and premultiplied ARGB words, rounding each channel.
 */
#include "platform/graphics/internal/ImageCodecs.h"

namespace gfx::codec {

std::uint32_t premultiply(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return static_cast<std::uint32_t>(a) << 24 | mul(r) << 16 | mul(g) << 8 | mul(b);
}

void unpremultiply(std::uint32_t pixel, std::uint8_t* rgba) {
    const std::uint32_t a = pixel >> 24;
    auto div = [a](std::uint32_t c) -> std::uint8_t {
        c &= 0xff;
        if (a == 0) return 0;
        // Adding a / 2 rounds to nearest. The trip can lose a step: 200 at alpha 128 is stored as
        // 100 and returns as 199.
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return static_cast<std::uint8_t>(v > 255 ? 255 : v);
    };
    rgba[0] = div(pixel >> 16);
    rgba[1] = div(pixel >> 8);
    rgba[2] = div(pixel);
    rgba[3] = static_cast<std::uint8_t>(a);
}

}  // namespace gfx::codec
