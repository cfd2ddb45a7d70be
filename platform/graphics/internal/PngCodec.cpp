/*
 * Reads and writes PNG through libpng's simplified API, with straight RGBA bytes as the step
 * between the file and an Image's premultiplied pixels. Failures give an empty result, not an
 * exception.
 */
#include "platform/graphics/internal/ImageCodecs.h"

#include <png.h>

#include <cstring>
#include <limits>

namespace gfx::codec {

Image decodePng(ByteSpan bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    image.format = PNG_FORMAT_RGBA;
    // The size is checked from the header alone, before buffers are allocated for the pixels; an
    // early exit from here must free libpng's read state.
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    if (count == 0 || count > kMaxPicturePixels) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint32_t> pixels(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &rgba[i * 4];
        pixels[i] = premultiply(p[0], p[1], p[2], p[3]);
    }
    return Image::fromPixels(static_cast<int>(image.width), static_cast<int>(image.height), std::move(pixels));
}

Bytes encodePng(const Image& upright) {
    if (upright.isNull()) return {};
    const auto pixels = upright.pixels();
    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) unpremultiply(pixels[i], &rgba[i * 4]);

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(upright.pixelWidth());
    image.height = static_cast<png_uint_32>(upright.pixelHeight());
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no output buffer libpng only works out the size needed, which the second call then
    // fills.
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr)) return {};
    Bytes out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
    // The write sets size to the bytes really produced, so any surplus is cut off.
    out.resize(size);
    return out;
}

}  // namespace gfx::codec
