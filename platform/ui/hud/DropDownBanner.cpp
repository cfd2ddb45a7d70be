/*
 * Shows one text bar at a time at the top of the key window. show builds the banner, slides it in
 * and posts a timer; the timer and a tap both end in hide, which slides it out and then detaches
 * it. The window's view tree keeps the banner alive, while the shared slot, the timer and the tap
 * handler hold weak references. A banner is used once, as hiding_ is not reset.
 */
#include "platform/ui/hud/DropDownBanner.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

namespace ui {

namespace {

std::weak_ptr<DropDownBanner>& shownBanner() {
    static std::weak_ptr<DropDownBanner> banner;
    return banner;
}

gfx::Color colorOfStyle(int style) {
    switch (style) {
        case 1: return gfx::Color::rgba(0.16, 0.5, 0.73, 0.95);
        case 2: return gfx::Color::rgba(0.75, 0.22, 0.17, 0.95);
        default: return gfx::Color::rgba(0, 0, 0, 0.85);
    }
}

}  // namespace

void DropDownBanner::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    label_ = Label::create();
    label_->setNumberOfLines(0);
    label_->setTextColor(gfx::Color::white());
    label_->setBackgroundColor(std::nullopt);
    label_->setFont(gfx::Font::systemFont(14));
    addSubview(label_);
}

std::shared_ptr<DropDownBanner> DropDownBanner::show(const std::string& text, int style, double duration,
                                                     std::function<void()> tapAction) {
    const auto window = Window::keyWindow();
    if (!window) return nullptr;
    // The old banner goes at once, without its slide, even if it is already on its way out.
    if (const auto old = current()) old->removeFromSuperview();
    const double width = window->bounds().size.width;
    auto banner = View::make<DropDownBanner>();
    banner->text_ = text;
    banner->style_ = style;
    banner->duration_ = duration;
    banner->tapAction_ = std::move(tapAction);
    banner->setBackgroundColor(colorOfStyle(style));
    // Starts just above the window at y -64; the animation below brings it to 0.
    banner->setFrame({0, -kHeight, width, kHeight});
    banner->label_->setFrame({12, 20, width - 24, kHeight - 24});
    banner->label_->setText(text);
    const std::weak_ptr<DropDownBanner> weak = banner;
    banner->addGestureRecognizer(TapGestureRecognizer::create(banner, [weak](GestureRecognizer&) {
        if (const auto strong = weak.lock()) strong->tap();
    }));
    window->addSubview(banner);
    shownBanner() = banner;
    View::animate(kSlideDuration, [raw = banner.get(), width] { raw->setFrame({0, 0, width, kHeight}); });
    // The stay is counted from the end of the slide: a duration of 2 hides the banner after 2.3
    // seconds. The banner's address is passed along so that hide can cancel this task with
    // cancelAll(this).
    fnd::RunLoop::main().postAfter(
        kSlideDuration + duration,
        [weak] {
            if (const auto strong = weak.lock()) strong->hide();
        },
        banner.get());
    return banner;
}

std::shared_ptr<DropDownBanner> DropDownBanner::current() {
    const auto banner = shownBanner().lock();
    // A caller may still hold a banner that has left the window, so a live pointer alone does not
    // mean it is on screen.
    return banner && banner->superview() ? banner : nullptr;
}

void DropDownBanner::tap() {
    // The action is taken out first and runs after hiding has begun. It may therefore call show,
    // which replaces this banner while it slides away.
    auto action = std::move(tapAction_);
    hide();
    if (action) action();
}

void DropDownBanner::hide() {
    if (hiding_) return;
    hiding_ = true;
    fnd::RunLoop::main().cancelAll(this);
    const std::weak_ptr<DropDownBanner> weak = sharedAs<DropDownBanner>();
    const double width = frame().size.width;
    View::animate(kSlideDuration, [this, width] { setFrame({0, -kHeight, width, kHeight}); },
                  [weak](bool) {
                      if (const auto banner = weak.lock()) banner->removeFromSuperview();
                  });
}

void DropDownBanner::resetForTesting() {
    if (const auto banner = shownBanner().lock()) banner->removeFromSuperview();
    shownBanner().reset();
}

}  // namespace ui
