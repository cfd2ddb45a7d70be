/*
 * Draws shapes, images and text into a bitmap through cairo, with Pango painting the glyphs. The
 * public methods are mostly thin and pass on to Impl, which holds the bitmap, the cairo context
 * and a stack of paint states for what cairo does not remember. Shapes, text and images other than
 * tiled ones go through withShadow(), which runs the same drawing code once for the shadow and
 * once for the thing itself. Many entry points drop or replace numbers that are not finite, since
 * a cairo context in an error state ignores later drawing. makeImage() leaves the context usable,
 * while takeImage() ends it.
 */
#include "platform/graphics/DrawingContext.h"

#include "platform/graphics/internal/CairoSupport.h"
#include "platform/graphics/PangoTextMeasurer.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/graphics/internal/PangoText.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace gfx {

namespace {

// Offset and blur are in the caller's units and are multiplied by the context's scale when
// painted. A default Shadow has a colour with alpha 0 and so counts as switched off.
struct Shadow {
    Size offset;
    double blur = 0;
    Color color;
    bool active() const { return color.a > 0; }
};

// Paint state that Cairo does not keep itself.
struct State {
    Color fill = Color::black();
    Color stroke = Color::black();
    // Multiplied into the alpha of whatever is painted, the shadow included.
    double alpha = 1;
    BlendMode blend = BlendMode::Normal;
    Shadow shadow;
};

// The switch has no default, so a compiler can warn when a mode is added without an operator. The
// return after it serves a value that is none of the enumerators.
cairo_operator_t operatorFor(BlendMode mode) {
    switch (mode) {
        case BlendMode::Normal: return CAIRO_OPERATOR_OVER;
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::Darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::Lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::ColorDodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::ColorBurn: return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::SoftLight: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::HardLight: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::Difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::Exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::Hue: return CAIRO_OPERATOR_HSL_HUE;
        case BlendMode::Saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case BlendMode::Color: return CAIRO_OPERATOR_HSL_COLOR;
        case BlendMode::Luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case BlendMode::Clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::Copy: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::SourceIn: return CAIRO_OPERATOR_IN;
        case BlendMode::SourceOut: return CAIRO_OPERATOR_OUT;
        case BlendMode::SourceAtop: return CAIRO_OPERATOR_ATOP;
        case BlendMode::DestinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::DestinationIn: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DestinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::DestinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::Xor: return CAIRO_OPERATOR_XOR;
        case BlendMode::PlusDarker: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::PlusLighter: return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

// Operators that change the destination outside what is drawn unless clipped to it.
bool unbounded(cairo_operator_t op) {
    // CLEAR and SOURCE are not listed because cairo keeps those two within the shape's own mask.
    return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT || op == CAIRO_OPERATOR_DEST_IN ||
           op == CAIRO_OPERATOR_DEST_ATOP;
}

bool finite(double v) { return std::isfinite(v); }
bool finite(Point p) { return finite(p.x) && finite(p.y); }
bool finite(const Rect& r) { return finite(r.origin) && finite(r.size.width) && finite(r.size.height); }

// Cairo takes straight components and premultiplies them itself, so only the alpha is scaled here.
void setColor(cairo_t* cr, const Color& c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha); }

// Replays a path; elements with non-finite numbers are skipped so Cairo never enters an error state.
void replay(cairo_t* cr, const Path& path) {
    // Cairo transforms points as they are added, so the context's matrix has to be in place before
    // the path is replayed. The points are added to whatever path cairo already holds, which is
    // why callers start with cairo_new_path().
    for (const auto& e : path.elements()) {
        switch (e.op) {
            case Path::Op::MoveTo:
                if (finite(e.p0)) cairo_move_to(cr, e.p0.x, e.p0.y);
                break;
            case Path::Op::LineTo:
                if (finite(e.p0)) cairo_line_to(cr, e.p0.x, e.p0.y);
                break;
            case Path::Op::CurveTo:
                if (finite(e.p0) && finite(e.p1) && finite(e.p2)) {
                    cairo_curve_to(cr, e.p0.x, e.p0.y, e.p1.x, e.p1.y, e.p2.x, e.p2.y);
                }
                break;
            case Path::Op::Arc:
                // One bad number drops the whole arc; the elements after it are still replayed.
                if (!finite(e.p0) || !finite(e.radius) || !finite(e.startAngle) || !finite(e.endAngle)) break;
                // The flag keeps the platform library's sense (see Path::addArc): set = decreasing angles.
                if (e.clockwise) {
                    cairo_arc_negative(cr, e.p0.x, e.p0.y, e.radius, e.startAngle, e.endAngle);
                } else {
                    cairo_arc(cr, e.p0.x, e.p0.y, e.radius, e.startAngle, e.endAngle);
                }
                break;
            case Path::Op::Close: cairo_close_path(cr); break;
        }
    }
}

// Three passes of a box blur over premultiplied ARGB pixels, about a Gaussian of `radius`.
void blur(cairo_surface_t* surface, int radius) {
    // The pixels are reached directly, which only an image surface allows. A radius below 1 leaves
    // the shadow with hard edges.
    if (radius < 1 || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    // Flushing before and marking dirty after are cairo's terms for touching a surface's memory;
    // without them cairo could work from stale contents.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    // Cairo gives the stride in bytes; divided by four it counts pixels, the unit in which the
    // passes step.
    const int stride = cairo_image_surface_get_stride(surface) / 4;
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    if (!data || width <= 0 || height <= 0) return;
    // The box reaches this many pixels to either side. A radius of 10 gives 5 and so a window of
    // 11 pixels; a radius of 1 still gives 1.
    const int box = std::max(1, radius / 2);
    // One scratch line serves rows and columns alike, so it has the longer of the two lengths.
    std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(width, height)));
    auto pass = [&](std::uint32_t* start, int count, int step) {
        // The line is copied first because the results overwrite the pixels the window still has
        // to read. The step is 1 along a row and the stride down a column.
        for (int i = 0; i < count; ++i) line[i] = start[static_cast<std::ptrdiff_t>(i) * step];
        const int window = 2 * box + 1;
        for (int channel = 0; channel < 32; channel += 8) {
            int sum = 0;
            auto at = [&](int i) -> int {
                // Pixels beyond the ends count as transparent but the divisor stays the same, so
                // the shadow fades out towards the edge of the surface.
                if (i < 0 || i >= count) return 0;
                return static_cast<int>((line[i] >> channel) & 0xff);
            };
            // Fills the window around pixel 0; after that each step adds the pixel entering and
            // subtracts the one leaving, so the cost per pixel does not grow with the radius. With
            // a box of 1, the values 0 0 90 0 0 become 0 30 30 30 0.
            for (int i = -box; i <= box; ++i) sum += at(i);
            for (int i = 0; i < count; ++i) {
                std::uint32_t& out = start[static_cast<std::ptrdiff_t>(i) * step];
                const auto value = static_cast<std::uint32_t>(sum / window);
                // An average of bytes is at most 255, so the value cannot spill into the
                // neighbouring channel.
                out = (out & ~(0xffu << channel)) | (value << channel);
                sum += at(i + box + 1) - at(i - box);
            }
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < height; ++y) pass(data + static_cast<std::ptrdiff_t>(y) * stride, width, 1);
        for (int x = 0; x < width; ++x) pass(data + x, height, stride);
    }
    cairo_surface_mark_dirty(surface);
}

// Up to this many pixels (64 MiB) a context holds its bitmap itself, so that takeImage() hands it
// over without a copy. A larger bitmap stays with cairo, which leaves the pages it never
// touches unmapped instead of clearing them all at once.
constexpr std::size_t kMostOwnedPixels = std::size_t{4096} * 4096;

// A surface drawing into `pixels`, cleared as a new surface is; cairo's own surface when the
// bitmap is too large to hold or its rows could not lie back to back.
cairo::SurfacePtr ownedSurface(std::vector<std::uint32_t>& pixels, int width, int height, bool opaque) {
    const cairo_format_t format = opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The size is tested before anything is allocated. Rows must be exactly four bytes per pixel
    // wide, because takeImage() passes the vector on as width times height pixels with no padding.
    if (count > kMostOwnedPixels || cairo_format_stride_for_width(format, width) != width * 4)
        return cairo::newSurface(width, height, opaque);
    try {
        pixels.assign(count, 0);
    } catch (const std::bad_alloc&) {
        // A failed allocation leaves the vector empty, and an empty vector is how takeImage()
        // knows that cairo holds the bitmap.
        return cairo::newSurface(width, height, opaque);
    }
    // The surface keeps a bare pointer into the vector, so the vector must not be resized or moved
    // from while the surface lives.
    return cairo::SurfacePtr(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 format, width, height, width * 4));
}

}  // namespace

// The state behind a DrawingContext. A null cr marks a context without a bitmap, and the drawing
// methods here test for it or rely on their caller having done so.
struct DrawingContext::Impl {
    Size size;
    double scale = 1;
    bool opaque = false;
    // The bitmap the surface draws into, when the context holds it itself (see ownedSurface);
    // declared before the surface, which goes first.
    std::vector<std::uint32_t> pixels;
    cairo::SurfacePtr surface;
    cairo::ContextPtr cr;
    // Starts with one entry and never drops below it, since restore() refuses to pop the last.
    // Each further entry matches one cairo_save() made by DrawingContext::save().
    std::vector<State> states{State{}};
    // Kept in the caller's coordinates and replayed only when filled, stroked or clipped, so the
    // transform that counts is the one in force at that moment, not the one when a point was
    // added.
    Path currentPath;

    State& state() { return states.back(); }
    cairo_t* c() const { return cr.get(); }
    cairo_operator_t op() { return operatorFor(state().blend); }

    // Draws with the state's shadow first (when one is set). `draw(shadowPass)` paints the
    // shape; in the shadow pass it must paint in the cairo source already set.
    template <typename Draw>
    void withShadow(Draw&& draw) {
        const Shadow shadow = state().shadow;
        if (shadow.active()) {
            // The shadow is drawn into a group of its own so that it can be blurred without
            // touching what is already on the bitmap. Inside the group the operator is OVER; the
            // state's blend mode comes in when the finished group is laid down.
            cairo_push_group(c());
            cairo_set_operator(c(), CAIRO_OPERATOR_OVER);
            setColor(c(), shadow.color, state().alpha);
            draw(true);
            // Popping also brings back the operator and source from before the push, and the
            // pointer releases the pattern at the end of the block.
            cairo::PatternPtr group(cairo_pop_group(c()));
            cairo_surface_t* groupSurface = nullptr;
            if (cairo_pattern_get_surface(group.get(), &groupSurface) == CAIRO_STATUS_SUCCESS) {
                blur(groupSurface, static_cast<int>(std::lround(shadow.blur * scale)));
            }
            // The group lives in device space: paint it there, moved by the offset.
            cairo_matrix_t offset;
            // A pattern matrix maps from the target to the pattern, hence the minus signs. With an
            // offset of 3 and a scale of 2, device x 16 reads the group at x 10, so the shadow
            // lands 6 pixels to the right.
            cairo_matrix_init_translate(&offset, -shadow.offset.width * scale, -shadow.offset.height * scale);
            cairo_pattern_set_matrix(group.get(), &offset);
            cairo_save(c());
            // The matrix is reset before the source is set, because cairo ties a pattern to the
            // matrix in force at cairo_set_source(). It also means the offset does not turn or
            // grow with the caller's transform.
            cairo_identity_matrix(c());
            cairo_set_source(c(), group.get());
            cairo_set_operator(c(), op());
            cairo_paint(c());
            cairo_restore(c());
        }
        draw(false);
    }

    void fillShape(const Path& path, bool evenOdd) {
        if (!cr) return;
        withShadow([&](bool shadowPass) {
            cairo_save(c());
            // The path is not part of what cairo_save() keeps, so leftovers from earlier drawing
            // have to be cleared by hand.
            cairo_new_path(c());
            replay(c(), path);
            cairo_set_fill_rule(c(), evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            // In the shadow pass the source and operator set by withShadow() must stay as they
            // are; changing them here would paint the shadow in the fill colour.
            if (!shadowPass) {
                setColor(c(), state().fill, state().alpha);
                cairo_set_operator(c(), op());
                // Clipping to the shape keeps such an operator from changing the rest of the
                // bitmap. The preserving form is needed because a plain clip would consume the
                // path that cairo_fill() uses next.
                if (unbounded(op())) cairo_clip_preserve(c());
            }
            cairo_fill(c());
            cairo_restore(c());
        });
    }

    void strokeShape(const Path& path) {
        if (!cr) return;
        withShadow([&](bool shadowPass) {
            cairo_save(c());
            cairo_new_path(c());
            replay(c(), path);
            if (!shadowPass) {
                setColor(c(), state().stroke, state().alpha);
                cairo_set_operator(c(), op());
                if (unbounded(op())) {
                    double x0, y0, x1, y1;
                    // A stroke has no outline to clip to directly, so its bounding box is used.
                    // The extents are taken while the path is still there; the box then replaces
                    // the path, cairo_clip() consumes it, and the path is replayed for the stroke
                    // itself.
                    cairo_stroke_extents(c(), &x0, &y0, &x1, &y1);
                    cairo_new_path(c());
                    cairo_rectangle(c(), x0, y0, x1 - x0, y1 - y0);
                    cairo_clip(c());
                    replay(c(), path);
                }
            }
            cairo_stroke(c());
            cairo_restore(c());
        });
    }

    // Paints `picture` (upright) stretched over `rect` with the given operator and alpha;
    // in a mask pass (`maskOnly`) paints the current source through the picture's alpha.
    void paintPicture(const Image& picture, const Rect& rect, cairo_operator_t mode, double alpha, bool maskOnly) {
        auto surface = cairo::surfaceReading(picture);
        if (!surface || rect.isEmpty()) return;
        cairo_save(c());
        cairo_new_path(c());
        cairo_rectangle(c(), rect.x(), rect.y(), rect.width(), rect.height());
        // The clip limits both the padding set below, which would otherwise continue the edge
        // pixels without end, and operators that reach beyond what is drawn.
        cairo_clip(c());
        cairo_translate(c(), rect.x(), rect.y());
        // From here one unit is one picture pixel: a picture 40 pixels wide in a rect 20 wide is
        // scaled by 0.5. The clip above was set before this and stays in the rect's own
        // coordinates.
        cairo_scale(c(), rect.width() / picture.pixelWidth(), rect.height() / picture.pixelHeight());
        cairo::PatternPtr pattern(cairo_pattern_create_for_surface(surface.get()));
        // With padding, the filter blends border pixels with copies of themselves instead of with
        // transparency, so a stretched picture keeps full edges.
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);
        cairo_set_operator(c(), mode);
        if (maskOnly) {
            // The picture only supplies coverage; the colour is whatever source the caller left
            // set, and `alpha` is not used.
            cairo_mask(c(), pattern.get());
        } else {
            cairo_set_source(c(), pattern.get());
            cairo_paint_with_alpha(c(), alpha);
        }
        cairo_restore(c());
    }

    // A resizable picture: corners at their size, edges and middle stretched or tiled.
    void paintNineSlice(const Image& picture, const Rect& rect, cairo_operator_t mode, double alpha, bool maskOnly) {
        const EdgeInsets caps = picture.capInsets();
        const double s = picture.scale();
        const double pw = picture.pixelWidth(), ph = picture.pixelHeight();
        // Caps shrink together when the rect is smaller than they are.
        const double fx = caps.left + caps.right > rect.width() ? rect.width() / (caps.left + caps.right) : 1;
        const double fy = caps.top + caps.bottom > rect.height() ? rect.height() / (caps.top + caps.bottom) : 1;
        // Caps are in points, the source edges in pixels, hence the factor s. The edges are held
        // inside the picture, while the target edges below stay in user coordinates.
        const double srcX[4] = {0, std::min(pw, caps.left * s), std::max(0.0, pw - caps.right * s), pw};
        const double srcY[4] = {0, std::min(ph, caps.top * s), std::max(0.0, ph - caps.bottom * s), ph};
        const double dstX[4] = {rect.x(), rect.x() + caps.left * fx, rect.maxX() - caps.right * fx, rect.maxX()};
        const double dstY[4] = {rect.y(), rect.y() + caps.top * fy, rect.maxY() - caps.bottom * fy, rect.maxY()};
        const bool tile = picture.resizingMode() == Image::ResizingMode::Tile;

        cairo_save(c());
        // The patches are put together in a group first, so that the operator, the alpha or the
        // mask acts once on the whole picture. The ADD used for the patches therefore meets only
        // other patches, not the bitmap beneath.
        cairo_push_group(c());
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const Rect src(srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]);
                const Rect dst(dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]);
                if (src.isEmpty() || dst.isEmpty()) continue;
                const Image patch = picture.croppedToPixels(src);
                // Corners are neither stretched nor tiled beyond the shrinking above; tiling
                // concerns the edges and the middle, which have row or column 1.
                if (tile && (row == 1 || col == 1)) {
                    paintTiled(patch, dst);
                } else {
                    // Added, not laid over: where two patches share a partly covered pixel their
                    // coverages sum to the whole, so no seam shows at a fractional edge.
                    paintPicture(patch, dst, CAIRO_OPERATOR_ADD, 1, false);
                }
            }
        }
        // The pop restores the source from before the push, which is what the mask below paints
        // with.
        cairo::PatternPtr group(cairo_pop_group(c()));
        cairo_new_path(c());
        cairo_rectangle(c(), rect.x(), rect.y(), rect.width(), rect.height());
        cairo_clip(c());
        cairo_set_operator(c(), mode);
        if (maskOnly) {
            cairo_mask(c(), group.get());
        } else {
            cairo_set_source(c(), group.get());
            cairo_paint_with_alpha(c(), alpha);
        }
        cairo_restore(c());
    }

    void paintTiled(const Image& patch, const Rect& dst) {
        auto surface = cairo::surfaceReading(patch);
        if (!surface) return;
        cairo_save(c());
        cairo_new_path(c());
        cairo_rectangle(c(), dst.x(), dst.y(), dst.width(), dst.height());
        cairo_clip(c());
        cairo_translate(c(), dst.x(), dst.y());
        // Each patch pixel covers 1 / scale points, so tiles repeat at their natural size from the
        // top left of dst, and the clip cuts the last ones off.
        cairo_scale(c(), 1 / patch.scale(), 1 / patch.scale());
        cairo::PatternPtr pattern(cairo_pattern_create_for_surface(surface.get()));
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
        cairo_set_source(c(), pattern.get());
        cairo_paint(c());
        cairo_restore(c());
    }

    // `picture` (upright) as a repeating source over `rect`, one copy in `tile`.
    void paintRepeated(const Image& picture, const Rect& rect, const Rect& tile) {
        auto surface = cairo::surfaceReading(picture);
        if (!surface) return;
        cairo_save(c());
        cairo_new_path(c());
        cairo_rectangle(c(), rect.x(), rect.y(), rect.width(), rect.height());
        cairo_clip(c());
        cairo::PatternPtr pattern(cairo_pattern_create_for_surface(surface.get()));
        cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_REPEAT);
        cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_GOOD);
        // From user space to the picture's pixels: the tile's origin is the picture's.
        cairo_matrix_t toPicture;
        cairo_matrix_init_scale(&toPicture, picture.pixelWidth() / tile.width(), picture.pixelHeight() / tile.height());
        // Cairo applies the translation before the scaling already in the matrix. For a tile at x
        // 10, 20 wide, and a picture of 40 pixels, x 10 maps to pixel 0 and x 30 to pixel 40,
        // where the next copy starts.
        cairo_matrix_translate(&toPicture, -tile.x(), -tile.y());
        cairo_pattern_set_matrix(pattern.get(), &toPicture);
        cairo_set_operator(c(), op());
        cairo_set_source(c(), pattern.get());
        cairo_paint_with_alpha(c(), state().alpha);
        cairo_restore(c());
    }

    void paintImage(const Image& image, const Rect& rect, cairo_operator_t mode, double alpha, bool maskOnly) {
        // The turning is done once here, so the painting methods below can take pixel rows and
        // columns as they appear on screen.
        const Image upright = image.normalized();
        if (upright.isResizable()) {
            paintNineSlice(upright, rect, mode, alpha, maskOnly);
        } else {
            paintPicture(upright, rect, mode, alpha, maskOnly);
        }
    }

    void drawImage(const Image& image, const Rect& rect, BlendMode mode, double alpha) {
        if (!cr || image.isNull() || !finite(rect) || rect.isEmpty()) return;
        // An alpha that is not finite counts as 1. The caller's alpha and the state's multiply, so
        // 0.5 in a state of 0.5 paints at 0.25.
        const double a = (finite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0) * state().alpha;
        withShadow([&](bool shadowPass) {
            if (shadowPass) {
                // As a mask, the picture lends its shape to the shadow colour that withShadow()
                // has set, rather than showing its own colours.
                paintImage(image, rect, CAIRO_OPERATOR_OVER, 1, true);
            } else {
                paintImage(image, rect, operatorFor(mode), a, false);
            }
        });
    }

    void drawText(const AttributedString& text, const Font& font, const Color& color, const Rect& rect,
                  TextAlignment alignment, LineBreakMode mode, int maxLines) {
        if (!cr || text.empty() || !finite(rect)) return;
        // A rect without width means no wrapping. The alignment then works around the rect's x:
        // centred text is centred on it and right-aligned text ends there.
        const double width = rect.width() > 0 ? rect.width() : TextMeasurer::kUnlimited;
        const auto measurer = TextMeasurer::current();
        // Without a measurer, or with the Pango one, Pango's own layout is drawn directly; another
        // measurer decides the lines itself.
        if (measurer && !dynamic_cast<const PangoTextMeasurer*>(measurer.get())) {
            drawMeasuredLines(*measurer, text, font, color, rect, width, alignment, mode, maxLines);
            return;
        }
        withShadow([&](bool shadowPass) {
            const text::Block block = text::layOut(text, font, width, mode, maxLines, !shadowPass);
            // The group lets alpha and blend mode act once on the finished text, not on each glyph
            // or line, so overlapping parts do not show through. The colour is then set at full
            // alpha, or the state's alpha would count twice.
            const bool grouped = !shadowPass && (state().alpha < 1 || state().blend != BlendMode::Normal);
            cairo_save(c());
            if (grouped) cairo_push_group(c());
            if (!shadowPass) setColor(c(), color, grouped ? 1 : state().alpha);
            for (std::size_t i = 0; i < block.lines.size(); ++i) {
                const TextLine& info = block.layout.lines[i];
                double x = rect.x();
                if (alignment == TextAlignment::Center) x += (rect.width() - info.width) / 2;
                if (alignment == TextAlignment::Right) x += rect.width() - info.width;
                // Pango draws from the baseline, so y is the rect's top plus the line's baseline.
                // Subtracting logicalX makes up for the line's own horizontal offset.
                cairo_move_to(c(), x - block.lines[i].logicalX, rect.y() + info.baseline);
                pango_cairo_show_layout_line(c(), block.lines[i].pango);
            }
            if (grouped) {
                cairo_pop_group_to_source(c());
                cairo_set_operator(c(), op());
                cairo_paint_with_alpha(c(), state().alpha);
            }
            cairo_restore(c());
        });
    }

    // With another measurer installed (tests lay text out with fixed metrics), the text is
    // drawn in that measurer's lines, at its places: Pango only paints each line's glyphs, so
    // what is drawn is what was laid out (line breaks, line count, ellipsis).
    void drawMeasuredLines(const TextMeasurer& measurer, const AttributedString& text, const Font& font,
                           const Color& color, const Rect& rect, double width, TextAlignment alignment,
                           LineBreakMode mode, int maxLines) {
        // The measurer runs once, before the passes, so the shadow and the text use the same
        // lines.
        const TextLayout layout = measurer.layout(text, font, width, mode, maxLines);
        withShadow([&](bool shadowPass) {
            const bool grouped = !shadowPass && (state().alpha < 1 || state().blend != BlendMode::Normal);
            cairo_save(c());
            if (grouped) cairo_push_group(c());
            if (!shadowPass) setColor(c(), color, grouped ? 1 : state().alpha);
            for (const TextLine& line : layout.lines) {
                // The breaking is already done, so each line is laid out without a width limit, as
                // a single line. A second break here would lose text, since only the first Pango
                // line is drawn.
                const text::Block block = text::layOut(lineText(text, line), font, TextMeasurer::kUnlimited,
                                                       LineBreakMode::Clip, 1, !shadowPass);
                if (block.lines.empty()) continue;
                double x = rect.x();
                // The measurer's width is used, not Pango's, so the line starts where the layout
                // placed it even if the glyphs come out wider or narrower.
                if (alignment == TextAlignment::Center) x += (rect.width() - line.width) / 2;
                if (alignment == TextAlignment::Right) x += rect.width() - line.width;
                cairo_move_to(c(), x - block.lines.front().logicalX, rect.y() + line.baseline);
                pango_cairo_show_layout_line(c(), block.lines.front().pango);
            }
            if (grouped) {
                cairo_pop_group_to_source(c());
                cairo_set_operator(c(), op());
                cairo_paint_with_alpha(c(), state().alpha);
            }
            cairo_restore(c());
        });
    }

    // The styled text of one laid-out line: its bytes of the source with their attributes, or
    // (a shortened line) its own text in the attributes where it starts.
    static AttributedString lineText(const AttributedString& text, const TextLine& line) {
        AttributedString out;
        std::size_t runStart = 0;
        for (const TextRun& run : text.runs()) {
            const std::size_t runEnd = runStart + run.text.size();
            if (line.truncated) {
                // A shortened line may hold text that is not in the source, so it cannot be cut
                // out by bytes. It takes the attributes of the run containing its start, or of the
                // last run if it starts at the end.
                if (line.start < runEnd || &run == &text.runs().back()) return AttributedString(line.text, run.attributes);
            } else {
                // Cuts the overlap of line and run. For runs "ab" and "cdef" and a line from byte
                // 1, 3 long, the first gives "b" and the second "cd", each with its own
                // attributes.
                const std::size_t from = std::max(line.start, runStart);
                const std::size_t to = std::min(line.start + line.length, runEnd);
                if (from < to) out.append(run.text.substr(from - runStart, to - from), run.attributes);
            }
            runStart = runEnd;
        }
        return out;  // a line feed at its end is not drawn: only the first Pango line is
    }

    // Applies a transform unless it would make the matrix singular or not finite.
    void applyIfSafe(const cairo_matrix_t& m) {
        if (!cr) return;
        cairo_matrix_t next;
        cairo_get_matrix(c(), &next);
        // In this order the new transform acts on coordinates first and the existing matrix after
        // it: with a scale of 2 in place, translate(10, 0) moves drawing by 20 pixels. Cairo
        // allows the result to be one of the operands.
        cairo_matrix_multiply(&next, &m, &next);
        const double values[6] = {next.xx, next.yx, next.xy, next.yy, next.x0, next.y0};
        if (std::any_of(std::begin(values), std::end(values), [](double v) { return !std::isfinite(v); })) return;
        // The determinant is near zero when an axis collapses, as with scaleBy(0, 1). Cairo cannot
        // invert such a matrix and would go into an error state, so the call is dropped and the
        // old matrix stays.
        if (std::abs(next.xx * next.yy - next.xy * next.yx) < 1e-12) return;
        cairo_set_matrix(c(), &next);
    }
};

DrawingContext::DrawingContext(Size size, double scale, bool opaque) : impl_(std::make_unique<Impl>()) {
    impl_->scale = std::isfinite(scale) && scale > 0 ? scale : 1;
    impl_->opaque = opaque;
    impl_->size = size;
    // Rounds up so that a partly covered last pixel is kept. The small subtraction absorbs
    // rounding noise: 100.0000000001 gives 100 pixels, while 100.2 gives 101.
    const double w = std::ceil(size.width * impl_->scale - 1e-9), h = std::ceil(size.height * impl_->scale - 1e-9);
    // Written as a negated condition so that NaN, for which every comparison is false, is refused
    // too. The context then stays without a cairo context and isValid() is false.
    if (!(w >= 1 && h >= 1 && w <= 32767 && h <= 32767)) return;
    auto surface = ownedSurface(impl_->pixels, static_cast<int>(w), static_cast<int>(h), opaque);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return;
    impl_->cr.reset(cairo_create(surface.get()));
    impl_->surface = std::move(surface);
    // Callers draw in points from here on; transform() divides this factor out again.
    cairo_scale(impl_->c(), impl_->scale, impl_->scale);
}

DrawingContext::~DrawingContext() = default;
// Moving passes on the Impl pointer, so the pixel vector stays at the address the cairo surface
// draws into.
DrawingContext::DrawingContext(DrawingContext&&) noexcept = default;
DrawingContext& DrawingContext::operator=(DrawingContext&&) noexcept = default;

// A moved-from context has no Impl, and one whose bitmap could not be made has an Impl without a
// cairo context; both count as invalid.
bool DrawingContext::isValid() const { return impl_ && impl_->cr != nullptr; }
Size DrawingContext::size() const { return impl_->size; }
double DrawingContext::scale() const { return impl_->scale; }
bool DrawingContext::isOpaque() const { return impl_->opaque; }
int DrawingContext::pixelWidth() const { return isValid() ? cairo_image_surface_get_width(impl_->surface.get()) : 0; }
int DrawingContext::pixelHeight() const { return isValid() ? cairo_image_surface_get_height(impl_->surface.get()) : 0; }

void DrawingContext::save() {
    if (!isValid()) return;
    // Both stacks grow together: cairo keeps the matrix, clip and line settings, and `states`
    // keeps colours, alpha, blend mode and shadow.
    cairo_save(impl_->c());
    impl_->states.push_back(impl_->state());
}

void DrawingContext::restore() {
    if (!isValid() || impl_->states.size() < 2) return;  // unbalanced restores are ignored
    cairo_restore(impl_->c());
    impl_->states.pop_back();
}

void DrawingContext::translate(double dx, double dy) {
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, dx, dy);
    impl_->applyIfSafe(m);
}

void DrawingContext::scaleBy(double sx, double sy) {
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    impl_->applyIfSafe(m);
}

void DrawingContext::rotate(double radians) {
    cairo_matrix_t m;
    cairo_matrix_init_rotate(&m, radians);
    impl_->applyIfSafe(m);
}

void DrawingContext::concat(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    impl_->applyIfSafe(m);
}

AffineTransform DrawingContext::transform() const {
    if (!isValid()) return {};
    cairo_matrix_t m;
    cairo_get_matrix(impl_->c(), &m);
    const double s = impl_->scale;
    // For a context of scale 2, a translation by 10 is held as 20 pixels and comes back as 10.
    return {m.xx / s, m.yx / s, m.xy / s, m.yy / s, m.x0 / s, m.y0 / s};
}

// Colours, alpha, blend mode and shadow live in Impl, not in cairo, so setting them needs no
// bitmap.
void DrawingContext::setFillColor(const Color& color) { impl_->state().fill = color; }
void DrawingContext::setStrokeColor(const Color& color) { impl_->state().stroke = color; }

void DrawingContext::setLineWidth(double width) {
    if (isValid() && std::isfinite(width)) cairo_set_line_width(impl_->c(), std::max(0.0, width));
}

void DrawingContext::setLineCap(LineCap cap) {
    if (!isValid()) return;
    cairo_set_line_cap(impl_->c(), cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                   : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_BUTT);
}

void DrawingContext::setLineJoin(LineJoin join) {
    if (!isValid()) return;
    cairo_set_line_join(impl_->c(), join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                    : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                              : CAIRO_LINE_JOIN_MITER);
}

void DrawingContext::setMiterLimit(double limit) {
    if (isValid() && std::isfinite(limit) && limit >= 1) cairo_set_miter_limit(impl_->c(), limit);
}

void DrawingContext::setLineDash(double phase, std::vector<double> lengths) {
    if (!isValid()) return;
    const bool valid = std::isfinite(phase) &&
                       std::all_of(lengths.begin(), lengths.end(), [](double v) { return std::isfinite(v) && v >= 0; }) &&
                       std::any_of(lengths.begin(), lengths.end(), [](double v) { return v > 0; });
    // Cairo rejects negative lengths and a list of only zeros with an error that would stop later
    // drawing. Such a list, like an empty one, gives a solid line instead.
    if (!valid) lengths.clear();
    cairo_set_dash(impl_->c(), lengths.data(), static_cast<int>(lengths.size()), valid ? phase : 0);
}

void DrawingContext::setAlpha(double alpha) {
    impl_->state().alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
}

void DrawingContext::setBlendMode(BlendMode mode) { impl_->state().blend = mode; }

void DrawingContext::setShouldAntialias(bool on) {
    if (isValid()) cairo_set_antialias(impl_->c(), on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void DrawingContext::setShadow(Size offset, double blur, const Color& color) {
    const bool ok = std::isfinite(offset.width) && std::isfinite(offset.height) && std::isfinite(blur);
    // One number that is not finite switches the shadow off altogether. The limit of 1000 on the
    // blur applies before the context's scale is multiplied in.
    impl_->state().shadow = ok ? Shadow{offset, std::clamp(blur, 0.0, 1000.0), color} : Shadow{};
}

void DrawingContext::clearShadow() { impl_->state().shadow = {}; }

void DrawingContext::fillRect(const Rect& rect) { impl_->fillShape(Path::rect(rect), false); }
void DrawingContext::strokeRect(const Rect& rect) { impl_->strokeShape(Path::rect(rect)); }

void DrawingContext::clearRect(const Rect& rect) {
    if (!isValid() || !finite(rect)) return;
    cairo_t* cr = impl_->c();
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    // Acts regardless of the state's alpha, blend mode and shadow, though the clip and transform
    // still count. An opaque bitmap is cleared to black, any other to transparent.
    if (impl_->opaque) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    } else {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    }
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawingContext::fillRoundedRect(const Rect& rect, double radius) {
    impl_->fillShape(Path::roundedRect(rect, radius), false);
}
void DrawingContext::strokeRoundedRect(const Rect& rect, double radius) {
    impl_->strokeShape(Path::roundedRect(rect, radius));
}
void DrawingContext::fillEllipse(const Rect& rect) { impl_->fillShape(Path::ellipse(rect), false); }
void DrawingContext::strokeEllipse(const Rect& rect) { impl_->strokeShape(Path::ellipse(rect)); }
void DrawingContext::fillPath(const Path& path, bool evenOdd) { impl_->fillShape(path, evenOdd); }
void DrawingContext::strokePath(const Path& path) { impl_->strokeShape(path); }

void DrawingContext::strokeLine(Point from, Point to) {
    Path path;
    path.moveTo(from);
    path.lineTo(to);
    impl_->strokeShape(path);
}

// The path methods collect into currentPath without touching cairo. Filling, stroking or clipping
// with it empties it, so a caller who wants to fill and stroke the same shape has to build it
// twice or use a Path.
void DrawingContext::beginPath() { impl_->currentPath = {}; }
void DrawingContext::moveTo(Point p) { impl_->currentPath.moveTo(p); }
void DrawingContext::addLineTo(Point p) { impl_->currentPath.lineTo(p); }
void DrawingContext::addCurveTo(Point c1, Point c2, Point end) { impl_->currentPath.curveTo(c1, c2, end); }
void DrawingContext::addArc(Point center, double radius, double start, double end, bool clockwise) {
    impl_->currentPath.addArc(center, radius, start, end, clockwise);
}
void DrawingContext::addRect(const Rect& rect) { impl_->currentPath.addRect(rect); }
void DrawingContext::addEllipse(const Rect& rect) { impl_->currentPath.addEllipse(rect); }
void DrawingContext::addPath(const Path& path) { impl_->currentPath.addPath(path); }
void DrawingContext::closePath() { impl_->currentPath.close(); }

void DrawingContext::fillCurrentPath(bool evenOdd) {
    impl_->fillShape(impl_->currentPath, evenOdd);
    impl_->currentPath = {};
}

void DrawingContext::strokeCurrentPath() {
    impl_->strokeShape(impl_->currentPath);
    impl_->currentPath = {};
}

void DrawingContext::clipToCurrentPath(bool evenOdd) {
    clipToPath(impl_->currentPath, evenOdd);
    impl_->currentPath = {};
}

void DrawingContext::clipToRect(const Rect& rect) { clipToPath(Path::rect(rect)); }
void DrawingContext::clipToRoundedRect(const Rect& rect, double radius) { clipToPath(Path::roundedRect(rect, radius)); }
void DrawingContext::clipToEllipse(const Rect& rect) { clipToPath(Path::ellipse(rect)); }

void DrawingContext::clipToPath(const Path& path, bool evenOdd) {
    if (!isValid()) return;
    cairo_t* cr = impl_->c();
    cairo_new_path(cr);
    replay(cr, path);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // The rule is put back by hand: wrapping this in save and restore would undo the clip as well.
    // Clips only narrow, and only restore() brings back a wider one.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

Rect DrawingContext::clipBounds() const {
    if (!isValid()) return {};
    double x0, y0, x1, y1;
    // The extents come in user coordinates, so the same clip gives other numbers after a
    // transform.
    cairo_clip_extents(impl_->c(), &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

void DrawingContext::drawImage(const Image& image, const Rect& rect, BlendMode mode, double alpha) {
    impl_->drawImage(image, rect, mode, alpha);
}

void DrawingContext::drawImage(const Image& image, Point origin, BlendMode mode, double alpha) {
    impl_->drawImage(image, Rect(origin, image.size()), mode, alpha);
}

void DrawingContext::drawImageTinted(const Image& image, const Rect& rect, const Color& color) {
    if (!isValid() || image.isNull() || !finite(rect) || rect.isEmpty()) return;
    impl_->withShadow([&](bool shadowPass) {
        cairo_save(impl_->c());
        // The tint is the source and the image its mask, so the image's own colours do not show.
        // The state's alpha is already in the tint, which is why 1 is passed on.
        if (!shadowPass) setColor(impl_->c(), color, impl_->state().alpha);
        impl_->paintImage(image, rect, shadowPass ? CAIRO_OPERATOR_OVER : impl_->op(), 1, true);
        cairo_restore(impl_->c());
    });
}

void DrawingContext::drawImageTiled(const Image& image, const Rect& rect, const Rect& tile) {
    // An empty tile has to be refused here, as paintRepeated() divides by its width and height.
    if (!isValid() || image.isNull() || !finite(rect) || !finite(tile) || rect.isEmpty() || tile.isEmpty()) return;
    impl_->paintRepeated(image.normalized(), rect, tile);
}

void DrawingContext::drawText(std::string_view text, const Font& font, const Color& color, const Rect& rect,
                              TextAlignment alignment, LineBreakMode mode, int maxLines) {
    // Plain text becomes a single run without attributes, so font and colour come from the
    // arguments; empty text has no run and draws nothing.
    impl_->drawText(AttributedString(std::string(text)), font, color, rect, alignment, mode, maxLines);
}

void DrawingContext::drawText(const AttributedString& text, const Font& defaultFont, const Color& defaultColor,
                              const Rect& rect, TextAlignment alignment, LineBreakMode mode, int maxLines) {
    impl_->drawText(text, defaultFont, defaultColor, rect, alignment, mode, maxLines);
}

Image DrawingContext::makeImage() const {
    if (!isValid()) return {};
    return cairo::imageFromSurface(impl_->surface.get(), impl_->scale);
}

Image DrawingContext::takeImage() && {
    if (!isValid()) return {};
    // A bitmap that stayed with cairo is copied, as makeImage() does.
    const bool owned = !impl_->pixels.empty();
    Image copy = owned ? Image() : makeImage();
    // The order matters: finish cairo's pending drawing, read the sizes while the context is still
    // valid, then drop the context and the surface, and only then move the pixels they drew into.
    // Afterwards isValid() is false.
    cairo_surface_flush(impl_->surface.get());
    const int width = pixelWidth();
    const int height = pixelHeight();
    impl_->cr.reset();
    impl_->surface.reset();
    if (!owned) return copy;
    std::vector<std::uint32_t> pixels = std::move(impl_->pixels);
    // An opaque bitmap leaves its alpha byte undefined; a picture's pixels carry it.
    if (impl_->opaque) {
        for (auto& pixel : pixels) pixel |= 0xff000000u;
    }
    return Image::fromPixels(width, height, std::move(pixels), impl_->scale);
}

bool DrawingContext::writePng(const std::filesystem::path& path) const { return makeImage().writePng(path); }

}  // namespace gfx
