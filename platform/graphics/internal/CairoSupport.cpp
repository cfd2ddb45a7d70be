/*
 * Carries pixels between Image and Cairo image surfaces. surfaceReading lends the picture's own
 * memory to Cairo, while imageFromSurface copies a finished surface out, so its result does not
 * depend on the surface afterwards.
 */
#include "platform/graphics/internal/CairoSupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gfx::cairo {

SurfacePtr surfaceReading(const Image& image) {
    if (image.isNull()) return nullptr;
    const auto pixels = image.pixels();
    // Cairo only reads from a source surface, so handing it the shared buffer is safe.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data()));
    return SurfacePtr(cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, image.pixelWidth(),
                                                          image.pixelHeight(), image.pixelWidth() * 4));
}

SurfacePtr newSurface(int width, int height, bool opaque) {
    // Negative sizes become 0, giving an empty surface that imageFromSurface turns into a null
    // picture.
    return SurfacePtr(cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
                                                 std::max(width, 0), std::max(height, 0)));
}

Image imageFromSurface(cairo_surface_t* surface, double scale) {
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return {};
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data || width <= 0 || height <= 0) return {};
    const bool opaque = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    // Copied row by row because Cairo's stride may be larger than width * 4, while the picture's
    // rows are packed.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&pixels[static_cast<std::size_t>(y) * width], data + static_cast<std::size_t>(y) * stride,
                    static_cast<std::size_t>(width) * 4);
    }
    // RGB24 leaves the top byte undefined, so alpha is forced to 255: 0x00123456 becomes
    // 0xff123456.
    if (opaque) {
        for (auto& p : pixels) p |= 0xff000000u;
    }
    return Image::fromPixels(width, height, std::move(pixels), scale);
}

}  // namespace gfx::cairo
