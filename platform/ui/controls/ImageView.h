#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/core/View.h"

#include <vector>

namespace ui {

// Shows a picture placed by the view's content mode (scale to fill by default). Template
// pictures (rendering mode AlwaysTemplate) are drawn in the tint colour. An animated picture
// (a GIF) plays on its own, looping, by the clock.
//
// Frame animation: animationImages shown one after another over animationDuration seconds
// (0: 1/30 s per picture), animationRepeatCount times (0: for ever), between startAnimating
// and stopAnimating; it stops by itself after the last repetition. While no animation runs
// the (highlighted) picture shows. Touches pass through (user interaction off).
class ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(const gfx::Rect& frame = {}) { return make<ImageView>(frame); }
    // A view the size of the picture, at (0, 0).
    static std::shared_ptr<ImageView> create(const gfx::Image& image);
    static std::shared_ptr<ImageView> create(const gfx::Image& image, const gfx::Image& highlightedImage);
    ~ImageView() override;

    std::string className() const override { return "UIImageView"; }

    const gfx::Image& image() const { return image_; }
    void setImage(gfx::Image image);
    const gfx::Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(gfx::Image image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    const std::vector<gfx::Image>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<gfx::Image> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds);
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }

    // The picture drawn at the clock's current time.
    gfx::Image displayedImage() const;

    // The picture's size (the current size when there is none).
    gfx::Size sizeThatFits(gfx::Size size) const override;
    gfx::Size intrinsicContentSize() const override;
    void draw(gfx::DrawingContext& context, const gfx::Rect& rect) override;
    void tintColorDidChange() override { setNeedsDisplay(); }

protected:
    friend class View;
    ImageView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    double effectiveDuration() const;
    static gfx::Image frameOfAnimatedImage(const gfx::Image& image, double elapsed);

    gfx::Image image_;
    gfx::Image highlightedImage_;
    bool highlighted_ = false;
    double imageSetAt_ = 0;
    std::vector<gfx::Image> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    bool animating_ = false;
    double animationStart_ = 0;
};

}  // namespace ui
