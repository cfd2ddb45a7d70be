#pragma once

#include "platform/graphics/AttributedString.h"
#include "platform/graphics/BlendMode.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "platform/graphics/TextLayout.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace gfx {

enum class LineCap { Butt = 0, Round = 1, Square = 2 };
enum class LineJoin { Miter = 0, Round = 1, Bevel = 2 };

// A bitmap drawing context over Cairo, in points with y pointing down. The bitmap has
// size x scale pixels; an opaque context has no alpha channel and starts black, a
// transparent one starts clear.
//
// State (save/restore): transform, clip, fill and stroke colours, line width (1), cap, join,
// miter limit (10), dash, alpha, blend mode, anti-aliasing (on) and shadow.
//
// Shadows are an approximation: a shape drawn while a shadow is set is first drawn in the
// shadow colour, blurred by three box-blur passes whose radius is half the blur (in pixels),
// and painted at the offset (in points, not turned by the transform), then drawn itself.
//
// Blend modes act only inside the drawn shape (an image's rect), as the platform composites:
// pixels outside it are never touched, even for destination-in and the like.
class DrawingContext {
public:
    DrawingContext(Size size, double scale = 1, bool opaque = false);
    ~DrawingContext();
    DrawingContext(DrawingContext&&) noexcept;
    DrawingContext& operator=(DrawingContext&&) noexcept;
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;

    // False for an empty size (every call is then ignored and images are null).
    bool isValid() const;
    Size size() const;
    double scale() const;
    bool isOpaque() const;
    int pixelWidth() const;
    int pixelHeight() const;

    void save();
    void restore();

    // Transform (applied to what is drawn next).
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& transform);
    // The user-space transform in points (the bitmap scale not included).
    AffineTransform transform() const;

    // Paint state.
    void setFillColor(const Color& color);
    void setStrokeColor(const Color& color);
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    void setLineDash(double phase, std::vector<double> lengths);  // empty lengths: solid
    void setAlpha(double alpha);
    void setBlendMode(BlendMode mode);
    void setShouldAntialias(bool on);
    void setShadow(Size offset, double blur, const Color& color);
    void clearShadow();

    // Shapes.
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void clearRect(const Rect& rect);  // to transparent (black when opaque)
    void fillRoundedRect(const Rect& rect, double radius);
    void strokeRoundedRect(const Rect& rect, double radius);
    void fillEllipse(const Rect& rect);
    void strokeEllipse(const Rect& rect);
    void fillPath(const Path& path, bool evenOdd = false);
    void strokePath(const Path& path);
    // A line segment stroked with the current stroke state.
    void strokeLine(Point from, Point to);

    // The platform's current-path style: build, then fill or stroke (which empties it).
    void beginPath();
    void moveTo(Point p);
    void addLineTo(Point p);
    void addCurveTo(Point control1, Point control2, Point end);
    void addArc(Point center, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& rect);
    void addEllipse(const Rect& rect);
    void addPath(const Path& path);
    void closePath();
    void fillCurrentPath(bool evenOdd = false);
    void strokeCurrentPath();
    void clipToCurrentPath(bool evenOdd = false);

    // Clipping (intersects with the current clip).
    void clipToRect(const Rect& rect);
    void clipToRoundedRect(const Rect& rect, double radius);
    void clipToEllipse(const Rect& rect);
    void clipToPath(const Path& path, bool evenOdd = false);
    // The clip's bounding box in user space.
    Rect clipBounds() const;

    // Images. Orientation is applied; resizable pictures keep their caps (nine-slice) and
    // stretch or tile the rest. Animated pictures draw their first frame.
    void drawImage(const Image& image, const Rect& rect, BlendMode mode = BlendMode::Normal, double alpha = 1);
    // Draws at the picture's own size with its top-left at `origin`.
    void drawImage(const Image& image, Point origin, BlendMode mode = BlendMode::Normal, double alpha = 1);
    // Fills `color` through the picture's alpha (how template pictures are tinted).
    void drawImageTinted(const Image& image, const Rect& rect, const Color& color);
    // Covers `rect` with the picture repeated edge to edge in one fill: one copy stretched over
    // `tile`, the others every tile width and height from it in both directions.
    void drawImageTiled(const Image& image, const Rect& rect, const Rect& tile);

    // Text, laid out by Pango exactly as PangoTextMeasurer measures it, from the top of
    // `rect` (vertical placement is the caller's), aligned within its width and clipped to
    // nothing (text may overflow the rect's height when maxLines allows).
    void drawText(std::string_view text, const Font& font, const Color& color, const Rect& rect,
                  TextAlignment alignment = TextAlignment::Left, LineBreakMode mode = LineBreakMode::WordWrap,
                  int maxLines = 0);
    // Runs without a font or colour take `defaultFont` and `defaultColor`.
    void drawText(const AttributedString& text, const Font& defaultFont, const Color& defaultColor, const Rect& rect,
                  TextAlignment alignment = TextAlignment::Left, LineBreakMode mode = LineBreakMode::WordWrap,
                  int maxLines = 0);

    // The bitmap so far as a picture at the context's scale.
    Image makeImage() const;
    // The same, ending the context: the picture takes the context's pixels without a copy where
    // it can. The context is not valid afterwards.
    Image takeImage() &&;
    bool writePng(const std::filesystem::path& path) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace gfx
