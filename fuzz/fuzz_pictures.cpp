// Pictures come from servers, pages and other users: every decoder must hold for any bytes,
// within the pixel limits, and what it gives must be a sound picture.
#include "platform/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gfx::Image image = gfx::Image::decode(std::span(data, size));
    if (image.isNull()) return 0;
    const auto expected = static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight());
    if (image.pixels().size() != expected) std::abort();
    std::size_t pixels = 0;
    for (const auto& frame : image.frames()) {
        if (frame.pixelWidth() != image.pixelWidth() || frame.pixelHeight() != image.pixelHeight()) std::abort();
        pixels += frame.pixels().size();
    }
    if (pixels > (std::size_t{1} << 24)) std::abort();
    // Every pixel is read once, as drawing would.
    std::uint32_t mix = 0;
    for (const std::uint32_t pixel : image.pixels()) mix ^= pixel;
    (void)mix;
    return 0;
}
