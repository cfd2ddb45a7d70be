/*
 * Picks the picture to show from the clock and draws it where the content mode puts it. No frame
 * counter is kept: displayedImage works out the frame from the time elapsed since imageSetAt_ or
 * animationStart_ whenever it is called. Starting a frame animation with a finite repeat count
 * also posts a run-loop task, with the view as its owner, that stops it. Restarting, stopping and
 * destroying the view cancel that task.
 */
#include "platform/ui/controls/ImageView.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/controls/ContentModeLayout.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double kDefaultFrameDuration = 1.0 / 30;

double now() { return fnd::Clock::current().uptime(); }

}  // namespace

std::shared_ptr<ImageView> ImageView::create(const gfx::Image& image) {
    auto view = make<ImageView>({{0, 0}, image.size()});
    view->setImage(image);
    return view;
}

std::shared_ptr<ImageView> ImageView::create(const gfx::Image& image, const gfx::Image& highlightedImage) {
    auto view = create(image);
    view->setHighlightedImage(highlightedImage);
    return view;
}

ImageView::~ImageView() { fnd::RunLoop::main().cancelAll(this); }

void ImageView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setUserInteractionEnabled(false);
}

void ImageView::setImage(gfx::Image image) {
    image_ = std::move(image);
    // An animated picture is timed from here, so setting one, even the same one again, starts it
    // at its first frame.
    imageSetAt_ = now();
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(gfx::Image image) {
    highlightedImage_ = std::move(image);
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void ImageView::setAnimationImages(std::vector<gfx::Image> images) {
    animationImages_ = std::move(images);
    if (animationImages_.empty()) stopAnimating();
    setNeedsDisplay();
}

void ImageView::setAnimationDuration(double seconds) {
    // NaN and infinite values become 0, which effectiveDuration reads as "use the default time per
    // picture".
    animationDuration_ = std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}

void ImageView::setAnimationRepeatCount(int count) { animationRepeatCount_ = std::max(0, count); }

double ImageView::effectiveDuration() const {
    if (animationDuration_ > 0) return animationDuration_;
    // Ten pictures without a set duration take 10/30 s, a third of a second per round.
    return static_cast<double>(animationImages_.size()) * kDefaultFrameDuration;
}

void ImageView::startAnimating() {
    if (animationImages_.empty()) return;
    auto& loop = fnd::RunLoop::main();
    // A stop task left from an earlier start would otherwise end the new run too soon.
    loop.cancelAll(this);
    animating_ = true;
    animationStart_ = now();
    setNeedsDisplay();
    if (animationRepeatCount_ > 0) {
        // The weak pointer keeps the queued task from holding the view alive. The delay is fixed
        // here: 1 s repeated 3 times stops after 3 s, even if the duration or count is changed
        // meanwhile.
        std::weak_ptr<ImageView> weak = sharedAs<ImageView>();
        loop.postAfter(effectiveDuration() * animationRepeatCount_, [weak] {
            if (auto self = weak.lock()) self->stopAnimating();
        }, this);
    }
}

void ImageView::stopAnimating() {
    fnd::RunLoop::main().cancelAll(this);
    if (!animating_) return;
    animating_ = false;
    setNeedsDisplay();
}

gfx::Image ImageView::frameOfAnimatedImage(const gfx::Image& image, double elapsed) {
    const auto& frames = image.frames();
    const double duration = image.duration();
    if (frames.empty() || duration <= 0) return image;
    // Wraps the time into one loop, then takes off each delay until the rest falls inside a frame.
    // With delays 0.1, 0.2, 0.1 and a duration of 0.4, an elapsed 0.75 wraps to 0.35, drops to
    // 0.25, then 0.05, and picks the third frame.
    double t = std::fmod(std::max(0.0, elapsed), duration);
    const auto delays = image.frameDelays();
    for (std::size_t i = 0; i < frames.size() && i < delays.size(); ++i) {
        if (t < delays[i]) return frames[i];
        t -= delays[i];
    }
    // Reached when the delays add up to less than the duration or there are fewer delays than
    // frames.
    return frames.back();
}

gfx::Image ImageView::displayedImage() const {
    if (animating_ && !animationImages_.empty()) {
        const double frame = effectiveDuration() / static_cast<double>(animationImages_.size());
        const double elapsed = now() - animationStart_;
        // The small term keeps a time that rounding left just under a frame boundary from showing
        // the previous picture. Four pictures over 2 s last 0.5 s each, so 2.6 s gives index 5,
        // which wraps to the second picture.
        const auto index = frame > 0 ? static_cast<std::size_t>(std::floor(elapsed / frame + 1e-9)) : 0;
        return animationImages_[index % animationImages_.size()];
    }
    // A highlighted view without a highlighted picture falls back to the normal one.
    const gfx::Image& still = highlighted_ && !highlightedImage_.isNull() ? highlightedImage_ : image_;
    if (still.isAnimated()) return frameOfAnimatedImage(still, now() - imageSetAt_);
    return still;
}

gfx::Size ImageView::sizeThatFits(gfx::Size) const {
    if (image_.isNull()) return bounds().size;
    return image_.size();
}

gfx::Size ImageView::intrinsicContentSize() const {
    if (image_.isNull()) return {kNoIntrinsicMetric, kNoIntrinsicMetric};
    return image_.size();
}

void ImageView::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Image picture = displayedImage();
    if (picture.isNull()) return;
    const gfx::Rect where = rectForContentMode(contentMode(), picture.size(), bounds());
    if (picture.renderingMode() == gfx::Image::RenderingMode::AlwaysTemplate) {
        context.drawImageTinted(picture, where, tintColor());
    } else {
        context.drawImage(picture, where);
    }
}

}  // namespace ui
