#pragma once

// Cairo helpers shared by the graphics .cpp files; never included from a public header.

#include "platform/graphics/Image.h"

#include <cairo.h>

#include <memory>

namespace gfx::cairo {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// A surface reading the picture's stored pixels in place (the picture must outlive it and
// nothing may draw into it). Null for a null picture.
SurfacePtr surfaceReading(const Image& image);
// A new ARGB32 (or RGB24) surface of the given pixel size, cleared.
SurfacePtr newSurface(int width, int height, bool opaque = false);
// The surface's pixels copied into a picture at `scale` (RGB24 becomes opaque ARGB).
Image imageFromSurface(cairo_surface_t* surface, double scale);

}  // namespace gfx::cairo
