/*
 * Paints a view tree into a drawing context by walking it recursively from the model values, or
 * from the presentation values where a layer has animations. Renderer handles views and
 * drawLayerTree handles standalone layers, and both use the same helpers for shadow, fill, clip
 * and border. Each child is drawn between a save and a restore with its own transform added, so a
 * draw function can work in its own bounds coordinates. The image, PNG, layer and snapshot entry
 * points at the end lead into these two walks.
 */
#include "platform/foundation/Log.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/ScreenMetrics.h"
#include "platform/ui/core/View.h"
#include "platform/ui/render/Render.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The drawing library's largest bitmap side.
constexpr double kMaxPixels = 32767;

using Props = Layer::Properties;

// Maps bounds coordinates to the parent's: the anchor point moves to the origin, the transform
// acts there, and the result moves to the position. With 100 x 50 bounds at the origin, a centre
// anchor, no transform and position (200, 100), the anchor (50, 25) lands on (200, 100) and the
// corner (0, 0) on (150, 75).
gfx::AffineTransform toSuperlayer(const Props& p) {
    const gfx::Rect& b = p.bounds;
    return gfx::AffineTransform::translation(-b.x() - p.anchorPoint.x * b.width(),
                                             -b.y() - p.anchorPoint.y * b.height())
        .concat(p.transform)
        .concat(gfx::AffineTransform::translation(p.position.x, p.position.y));
}

// Where a contents picture of `size` points goes in `bounds` for a gravity.
gfx::Rect gravityRect(const std::string& gravity, const gfx::Rect& b, gfx::Size s) {
    // An empty picture also takes the whole bounds, which keeps the divisions below away from
    // zero.
    if (gravity == kGravityResize || s.width <= 0 || s.height <= 0) return b;
    if (gravity == kGravityResizeAspect || gravity == kGravityResizeAspectFill) {
        const double sx = b.width() / s.width, sy = b.height() / s.height;
        // The smaller ratio fits the picture inside, the larger one covers the bounds. A 200 x 100
        // picture in 100 x 100 bounds has ratios 0.5 and 1: fitting gives 100 x 50 starting at y =
        // 25, filling gives 200 x 100 starting at x = -50.
        const double k = gravity == kGravityResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        const gfx::Size fitted{s.width * k, s.height * k};
        return {b.midX() - fitted.width / 2, b.midY() - fitted.height / 2, fitted.width, fitted.height};
    }
    // The remaining gravities keep the picture's size. It starts out centred, and each edge the
    // gravity names then replaces one coordinate.
    double x = b.midX() - s.width / 2, y = b.midY() - s.height / 2;
    // Leaving out the first letter lets the search match it in lower case or as a capital inside a
    // longer name.
    if (gravity.find("eft") != std::string::npos) x = b.minX();
    if (gravity.find("ight") != std::string::npos) x = b.maxX() - s.width;
    if (gravity == kGravityTop || gravity == kGravityTopLeft || gravity == kGravityTopRight) y = b.minY();
    if (gravity == kGravityBottom || gravity == kGravityBottomLeft || gravity == kGravityBottomRight) {
        y = b.maxY() - s.height;
    }
    return {x, y, s.width, s.height};
}

// Must run before clipWhenMasking, since a shadow falls outside the bounds and the clip would cut
// it off. Without a shadow path or a visible background there is no shape to cast one, so nothing
// is drawn.
void drawShadow(gfx::DrawingContext& ctx, const Props& p) {
    if (p.shadowOpacity <= 0) return;
    const bool hasShape = p.shadowPath || (p.backgroundColor && !p.backgroundColor->isClear());
    if (!hasShape) return;
    ctx.save();
    // The opacity multiplies the colour's own alpha: 0.5 with opacity 0.5 gives 0.25. Opacities
    // above 1 count as 1.
    const gfx::Color shadow = p.shadowColor.withAlpha(p.shadowColor.a * std::min(1.0, p.shadowOpacity));
    ctx.setShadow(p.shadowOffset, p.shadowRadius * 2, shadow);
    // The shadow of the layer's shape: drawn under the background, which covers the shape.
    ctx.setFillColor(p.backgroundColor && !p.backgroundColor->isClear() ? *p.backgroundColor : shadow);
    if (p.shadowPath) {
        ctx.fillPath(*p.shadowPath);
    } else {
        ctx.fillRoundedRect(p.bounds, p.cornerRadius);
    }
    ctx.restore();
}

void drawLayerOwnContent(gfx::DrawingContext& ctx, const Props& p) {
    if (p.backgroundColor && !p.backgroundColor->isClear()) {
        ctx.setFillColor(*p.backgroundColor);
        if (p.cornerRadius > 0) {
            ctx.fillRoundedRect(p.bounds, p.cornerRadius);
        } else {
            ctx.fillRect(p.bounds);
        }
    }
    if (!p.contents.isNull()) {
        // The picture's points at the layer's contents scale (orientation applied).
        const double k = p.contents.scale() / p.contentsScale;
        // Converts the picture's size to layer points. A picture of 100 points at scale 2 is shown
        // 100 points wide when the contents scale is 2, and 200 points wide when it is 1.
        const gfx::Size shown{p.contents.size().width * k, p.contents.size().height * k};
        ctx.drawImage(p.contents, gravityRect(p.contentsGravity, p.bounds, shown));
    }
}

void drawBorder(gfx::DrawingContext& ctx, const Props& p) {
    if (p.borderWidth <= 0 || p.borderColor.isClear()) return;
    ctx.save();
    ctx.setStrokeColor(p.borderColor);
    ctx.setLineWidth(p.borderWidth);
    // A stroke lies half on each side of its line, so the line moves in by half the width to keep
    // the border inside the bounds. A border of 2 on a 100 x 50 layer is stroked along a 98 x 48
    // rectangle.
    const gfx::Rect inner = p.bounds.insetBy(p.borderWidth / 2, p.borderWidth / 2);
    if (p.cornerRadius > 0) {
        // The radius shrinks by the same half width, so the border's outer edge keeps the layer's
        // radius: radius 10 with width 2 strokes at 9. It stops at zero for a border wider than
        // twice the radius.
        ctx.strokeRoundedRect(inner, std::max(0.0, p.cornerRadius - p.borderWidth / 2));
    } else {
        ctx.strokeRect(inner);
    }
    ctx.restore();
}

// Clips to the layer's (rounded) bounds when it masks to them.
void clipWhenMasking(gfx::DrawingContext& ctx, const Props& p) {
    // The clip stays in the context after this returns, so the caller must save before the call
    // and restore once the clipped drawing is done.
    if (!p.masksToBounds) return;
    if (p.cornerRadius > 0) {
        ctx.clipToRoundedRect(p.bounds, p.cornerRadius);
    } else {
        ctx.clipToRect(p.bounds);
    }
}

// Draws a standalone layer and its sublayers in its bounds coordinates (the context's current
// space): shadow, background, contents, its own drawing, sublayers (clipped when it clips),
// border. Running animations draw at their presentation values.
void drawLayerTree(gfx::DrawingContext& ctx, const Layer& layer, const Props& p);

void drawSublayers(gfx::DrawingContext& ctx, const Layer& layer) {
    // Loops over a copy, so a change to the sublayer list during drawing does not upset the
    // iteration.
    for (const auto& sub : std::vector(layer.sublayers())) {
        // The pointer must live as long as sp, which refers into the presentation layer.
        std::shared_ptr<Layer> presentation = sub->hasAnimations() ? sub->presentationLayer() : nullptr;
        const Props& sp = presentation ? presentation->properties() : sub->properties();
        if (sp.hidden || sp.opacity <= 0) continue;
        ctx.save();
        ctx.concat(toSuperlayer(sp));
        drawLayerTree(ctx, *sub, sp);
        ctx.restore();
    }
}

// The properties come in apart from the layer so that a presentation's values can be drawn with
// the model layer's sublayers and drawing code. The restore comes before the border, which is
// therefore not cut by the layer's own clip.
void drawLayerTree(gfx::DrawingContext& ctx, const Layer& layer, const Props& p) {
    drawShadow(ctx, p);
    ctx.save();
    clipWhenMasking(ctx, p);
    drawLayerOwnContent(ctx, p);
    layer.drawInContext(ctx, p.bounds);
    drawSublayers(ctx, layer);
    ctx.restore();
    drawBorder(ctx, p);
}

// Keeps the root context for its size and scale: the offscreen pictures for opacity and masks
// cover that whole area, so they line up with it pixel for pixel. The context must outlive the
// renderer.
class Renderer {
public:
    explicit Renderer(gfx::DrawingContext& root) : root_(root) {}

    // Draws a view whose bounds coordinates are the context's current space.
    void drawView(View& view, gfx::DrawingContext& ctx) {
        const auto& layer = view.layer();
        std::shared_ptr<Layer> presentation = layer->hasAnimations() ? layer->presentationLayer() : nullptr;
        const Props& p = presentation ? presentation->properties() : layer->properties();
        if (p.hidden || p.opacity <= 0) return;
        const auto& mask = layer->mask();
        // Fading each piece separately would let overlapping subviews show through one another. At
        // opacity 0.5 the subtree is first drawn at full strength, then the finished picture is
        // laid down at 0.5. A mask needs the same separate picture, even at full opacity.
        if (p.opacity < 1 || mask) {
            // Group opacity: the whole subtree drawn apart, then laid down at once.
            gfx::DrawingContext group(root_.size(), root_.scale(), false);
            // Starting from the same transform puts the subtree where it would have landed in the
            // target context.
            group.concat(ctx.transform());
            drawBody(view, p, group);
            if (mask) applyMask(*mask, group, ctx.transform());
            ctx.save();
            // The group picture already includes the transform, so it is cancelled here; otherwise
            // it would be applied twice.
            ctx.concat(ctx.transform().inverted());
            ctx.drawImage(group.makeImage(), gfx::Rect{{0, 0}, root_.size()}, gfx::BlendMode::Normal, p.opacity);
            ctx.restore();
            return;
        }
        drawBody(view, p, ctx);
    }

private:
    void drawBody(View& view, const Props& p, gfx::DrawingContext& ctx) {
        drawShadow(ctx, p);
        ctx.save();
        clipWhenMasking(ctx, p);
        drawLayerOwnContent(ctx, p);
        // This inner save keeps state set by the view's own draw(), such as a clip or transform,
        // from reaching its subviews.
        ctx.save();
        view.draw(ctx, p.bounds);
        ctx.restore();
        // Views skipped as hidden or fully transparent do not get here and keep their mark.
        view.clearNeedsDisplay();
        for (const auto& sub : std::vector(view.subviews())) {
            const auto& subLayer = sub->layer();
            std::shared_ptr<Layer> subPresentation =
                subLayer->hasAnimations() ? subLayer->presentationLayer() : nullptr;
            const Props& sp = subPresentation ? subPresentation->properties() : subLayer->properties();
            if (sp.hidden || sp.opacity <= 0) continue;
            ctx.save();
            ctx.concat(toSuperlayer(sp));
            drawView(*sub, ctx);
            ctx.restore();
        }
        // Standalone layers come after the subviews, so they lie above them, but still inside the
        // clip.
        drawSublayers(ctx, *view.layer());
        ctx.restore();
        drawBorder(ctx, p);
    }

    // Keeps the group's pixels in proportion to the mask's alpha: where the mask is opaque they
    // stay, where it is clear they vanish. The mask is placed in the masked layer's bounds
    // coordinates, hence its own transform on top of the base one.
    void applyMask(const Layer& mask, gfx::DrawingContext& group, const gfx::AffineTransform& base) {
        gfx::DrawingContext maskContext(root_.size(), root_.scale(), false);
        maskContext.concat(base);
        maskContext.concat(mask.transformToSuperlayer());
        drawLayerOwnContent(maskContext, mask.properties());
        group.save();
        // Both pictures cover the whole root area, so they are combined without any transform.
        group.concat(group.transform().inverted());
        group.drawImage(maskContext.makeImage(), gfx::Rect{{0, 0}, root_.size()}, gfx::BlendMode::DestinationIn);
        group.restore();
    }

    gfx::DrawingContext& root_;
};

}  // namespace

void renderView(View& view, gfx::DrawingContext& context) {
    view.layoutIfNeeded();
    context.save();
    const gfx::Rect b = view.bounds();
    // Brings the bounds origin to the context's origin: for a view scrolled to (0, 120), content
    // at y = 120 is drawn at y = 0.
    context.translate(-b.x(), -b.y());
    Renderer(context).drawView(view, context);
    context.restore();
}

gfx::Image renderToImage(View& view, double scale) {
    // Layout runs before the size is read, so the bitmap is made for the size the view has
    // afterwards.
    view.layoutIfNeeded();
    const gfx::Size size = view.bounds().size;
    // Written as a negated comparison so that a NaN scale is refused as well.
    if (size.width <= 0 || size.height <= 0 || !(scale > 0)) return {};
    // The limit is on pixels, not points: a side of 20000 points is fine at scale 1 but comes to
    // 40000 at scale 2.
    if (size.width * scale > kMaxPixels || size.height * scale > kMaxPixels) {
        fnd::log("renderToImage: the picture would be larger than the drawing library allows; nothing drawn");
        return {};
    }
    gfx::DrawingContext context(size, scale, false);
    if (!context.isValid()) return {};
    renderView(view, context);
    return context.makeImage();
}

gfx::Image renderToImage(const std::shared_ptr<View>& view, double scale) {
    return view ? renderToImage(*view, scale) : gfx::Image{};
}

bool renderToPNG(View& view, const std::filesystem::path& path, double scale) {
    const gfx::Image image = renderToImage(view, scale);
    return !image.isNull() && image.writePng(path);
}

bool renderToPNG(const std::shared_ptr<View>& view, const std::filesystem::path& path, double scale) {
    return view && renderToPNG(*view, path, scale);
}

// A layer that belongs to a view goes through the view walk, which includes layout and subviews. A
// standalone layer is drawn from its model properties at the top level, while its sublayers may
// still use presentation values.
void Layer::renderInContext(gfx::DrawingContext& context) {
    if (auto view = owningView()) {
        renderView(*view, context);
        return;
    }
    context.save();
    context.translate(-props_.bounds.x(), -props_.bounds.y());
    drawLayerTree(context, *this, props_);
    context.restore();
}

std::shared_ptr<View> View::snapshotViewAfterScreenUpdates(bool) {
    auto snapshot = View::create({{0, 0}, bounds().size});
    const gfx::Image image = renderToImage(*this, defaultScreenScale());
    // Giving the layer the picture's own scale makes one picture point equal one layer point. An
    // empty view yields a null picture, and the scale falls back to 1.
    snapshot->layer()->setContentsScale(image.isNull() ? 1 : image.scale());
    snapshot->layer()->setContents(image);
    return snapshot;
}

}  // namespace ui
