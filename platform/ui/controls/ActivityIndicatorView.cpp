/*
 * Draws a ring of twelve fading spokes whose brightest one moves round with the clock. No frame
 * counter is kept: draw() works out the leading spoke from the uptime at each call. Starting and
 * stopping set the animating flag, the visibility and a redraw request.
 */
#include "platform/ui/controls/ActivityIndicatorView.h"

#include "platform/foundation/Clock.h"
#include "platform/graphics/DrawingContext.h"

#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr int kSpokes = 12;
constexpr double kTurnsPerSecond = 1;

}  // namespace

std::shared_ptr<ActivityIndicatorView> ActivityIndicatorView::create(ActivityIndicatorViewStyle style) {
    auto view = make<ActivityIndicatorView>({{0, 0}, sideFor(style)});
    // Set after make(), so initWithFrame() runs before the requested style is in place.
    view->style_ = style;
    return view;
}

void ActivityIndicatorView::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setUserInteractionEnabled(false);
    setHidden(hidesWhenStopped_);
}

gfx::Size ActivityIndicatorView::sideFor(ActivityIndicatorViewStyle style) {
    return style == ActivityIndicatorViewStyle::WhiteLarge ? gfx::Size{37, 37} : gfx::Size{20, 20};
}

// Changes the colour choice only; the frame keeps the size create() gave it.
void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    setNeedsDisplay();
}

gfx::Color ActivityIndicatorView::color() const {
    // An explicit colour wins over the style; setting nullopt returns to the style's colour.
    if (color_) return *color_;
    return style_ == ActivityIndicatorViewStyle::Gray ? gfx::Color::gray() : gfx::Color::white();
}

void ActivityIndicatorView::setColor(std::optional<gfx::Color> color) {
    color_ = color;
    setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    // While animating, the new setting waits for stopAnimating().
    if (!animating_) setHidden(on);
}

void ActivityIndicatorView::draw(gfx::DrawingContext& context, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    const double radius = std::min(b.width(), b.height()) / 2;
    if (radius <= 0) return;
    // Advances one spoke every 1/12 second: at uptime 2.3, floor(27.6) = 27 and 27 % 12 = 3. When
    // stopped, spoke 0 leads.
    const int lead = animating_ ? static_cast<int>(std::floor(fnd::Clock::current().uptime() * kTurnsPerSecond *
                                                              kSpokes)) % kSpokes
                                : 0;
    const gfx::Color base = color();
    context.setLineWidth(radius * 0.18);
    context.setLineCap(gfx::LineCap::Round);
    for (int i = 0; i < kSpokes; ++i) {
        // The quarter turn back puts spoke 0 at -90 degrees and spoke 3 at 0.
        const double angle = 2 * std::numbers::pi * i / kSpokes - std::numbers::pi / 2;
        // Steps behind the lead; adding kSpokes keeps it from going negative. With lead 3, spoke 2
        // has age 1 and spoke 4 has age 11, so its alpha factor is 1 - 0.75 * 11 / 12 = 0.3125.
        const int age = (lead - i + kSpokes) % kSpokes;
        context.setStrokeColor(base.withAlpha(base.a * (1.0 - 0.75 * age / kSpokes)));
        const gfx::Point c = b.center();
        // For a side of 20 the spoke runs from 4.5 to 9 with width 1.8; the round cap reaches 9.9,
        // within the radius of 10.
        context.strokeLine({c.x + std::cos(angle) * radius * 0.45, c.y + std::sin(angle) * radius * 0.45},
                           {c.x + std::cos(angle) * radius * 0.9, c.y + std::sin(angle) * radius * 0.9});
    }
}

}  // namespace ui
