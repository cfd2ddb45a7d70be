#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/core/View.h"

#include <memory>
#include <optional>

namespace ui {

// A static blur: a snapshot of what lies behind the view, blurred, shown as its background.
//
// The snapshot is taken of `underlyingView` (its superview when none is set; the blur view
// itself and what lies in front of it are left out) when the view enters a window, when its
// size changes, and on updateBlur(). It does not follow later changes behind it (the view is
// not dynamic). An optional tint colour is laid over the blurred picture.
class BlurView : public View {
public:
    static std::shared_ptr<BlurView> create(const gfx::Rect& frame = {}) { return make<BlurView>(frame); }
    std::string className() const override { return "QVBlurView"; }

    double blurRadius() const { return blurRadius_; }
    void setBlurRadius(double radius);
    // Blur passes (3 by default).
    int iterations() const { return iterations_; }
    void setIterations(int passes);
    std::shared_ptr<View> underlyingView() const;
    void setUnderlyingView(std::weak_ptr<View> view);
    const std::optional<gfx::Color>& blurTintColor() const { return tint_; }
    void setBlurTintColor(std::optional<gfx::Color> color);
    // Always false: the snapshot is taken once, not every frame.
    bool isDynamic() const { return false; }

    // Takes the snapshot again.
    void updateBlur();
    // The blurred picture shown (null before the first snapshot).
    const gfx::Image& blurredImage() const { return blurred_; }

    void didMoveToWindow() override;
    void layoutSubviews() override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;

protected:
    friend class View;
    BlurView() = default;

private:
    gfx::Image snapshotBehind(View& underlying);

    double blurRadius_ = 40;
    int iterations_ = 3;
    std::weak_ptr<View> underlying_;
    std::optional<gfx::Color> tint_;
    gfx::Image blurred_;
    gfx::Size blurredSize_;
};

}  // namespace ui
