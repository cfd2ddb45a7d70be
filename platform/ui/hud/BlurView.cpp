/*
 * Renders what lies behind the view, blurs it once and paints the stored picture with an optional
 * tint over it. The radius, iteration and underlying-view setters, entering a window and a size
 * change in layout lead to updateBlur, which runs snapshotBehind and boxBlurredImage and asks for
 * a redraw; draw does no blurring itself.
 */
#include "platform/ui/hud/BlurView.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/hud/ImageBlur.h"
#include "platform/ui/render/Render.h"

#include <algorithm>
#include <vector>

namespace ui {

namespace {

constexpr double kSnapshotScale = 1;

}  // namespace

void BlurView::setBlurRadius(double radius) {
    blurRadius_ = std::max(0.0, radius);
    updateBlur();
}

void BlurView::setIterations(int passes) {
    iterations_ = std::max(1, passes);
    updateBlur();
}

std::shared_ptr<View> BlurView::underlyingView() const {
    // The link is weak, so once the chosen view is destroyed the superview takes its place.
    if (auto view = underlying_.lock()) return view;
    return superview();
}

void BlurView::setUnderlyingView(std::weak_ptr<View> view) {
    underlying_ = std::move(view);
    updateBlur();
}

void BlurView::setBlurTintColor(std::optional<gfx::Color> color) {
    tint_ = color;
    setNeedsDisplay();
}

void BlurView::didMoveToWindow() {
    View::didMoveToWindow();
    if (window()) updateBlur();
}

void BlurView::layoutSubviews() {
    View::layoutSubviews();
    if (bounds().size != blurredSize_) updateBlur();
}

gfx::Image BlurView::snapshotBehind(View& underlying) {
    // Hide this view and everything drawn above it inside the underlying tree while drawing.
    std::vector<std::shared_ptr<View>> hidden;
    const auto hide = [&hidden](const std::shared_ptr<View>& view) {
        // Views hidden beforehand stay off the list, so the restore loop does not reveal them.
        if (view->isHidden()) return;
        view->setHidden(true);
        hidden.push_back(view);
    };
    std::shared_ptr<View> child = sharedAs<View>();
    // Climbs from this view towards the underlying one. With the superview as underlying and
    // subviews A, blur, B, it hides blur and B, leaving A in the picture.
    for (auto parent = superview(); parent && child; child = parent, parent = parent->superview()) {
        const auto& siblings = parent->subviews();
        const auto self = std::find(siblings.begin(), siblings.end(), child);
        if (self != siblings.end()) {
            for (auto it = self; it != siblings.end(); ++it) hide(*it);
        }
        if (parent.get() == &underlying) break;
    }
    const gfx::Image picture = renderToImage(underlying, kSnapshotScale);
    for (const auto& view : hidden) view->setHidden(false);
    if (picture.isNull()) return {};
    const gfx::Rect area = convertRectToView(bounds(), &underlying);
    // The picture starts at the underlying view's bounds origin: with that origin at y 100, an
    // area at y 150 is cropped from y 50.
    const gfx::Rect inPicture{area.origin.x - underlying.bounds().origin.x, area.origin.y - underlying.bounds().origin.y,
                              area.size.width, area.size.height};
    return picture.croppedTo(inPicture);
}

void BlurView::updateBlur() {
    // Recorded before the early return too, so an empty view is not redone on each layout pass.
    blurredSize_ = bounds().size;
    const auto underlying = underlyingView();
    if (!underlying || bounds().size.width <= 0 || bounds().size.height <= 0) {
        blurred_ = {};
        setNeedsDisplay();
        return;
    }
    blurred_ = boxBlurredImage(snapshotBehind(*underlying), blurRadius_, iterations_);
    setNeedsDisplay();
}

void BlurView::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Rect box{0, 0, bounds().size.width, bounds().size.height};
    if (!blurred_.isNull()) context.drawImage(blurred_, box);
    if (tint_) {
        context.setFillColor(*tint_);
        context.fillRect(box);
    }
}

}  // namespace ui
