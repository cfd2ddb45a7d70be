#pragma once

// The pixel size a picture's header states, read without decoding the picture, so that a
// reader can refuse a picture too large for it before it spends the memory.
#include <cstdint>
#include <optional>
#include <string_view>

namespace gfx {

struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t count() const { return std::uint64_t(width) * height; }
};

// The size a PNG, JPEG, GIF or WebP header states; none when the bytes are none of those or the
// header is cut short.
std::optional<PixelSize> pixelSizeFromHeader(std::string_view bytes);

}  // namespace gfx
