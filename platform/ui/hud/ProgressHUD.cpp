/*
 * Covers a view with a centred bezel that stacks an indicator, a label and a details label.
 * Setters store their value and request layout or a redraw; updateIndicator picks the indicator
 * for the mode and layoutSubviews sizes the bezel around its rows. show and hide fade the alpha,
 * and finishHide ends a hide by detaching the HUD if asked and running the completion.
 * hideGeneration_ ties them together: each show or effective hide raises it, and a callback
 * holding an older number does nothing. The status functions share one HUD through a weak slot.
 */
#include "platform/ui/hud/ProgressHUD.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

constexpr double kMargin = 20;
constexpr double kSpacing = 4;
constexpr double kIndicatorSide = 37;
constexpr double kMinBezelSide = 100;

// The pie of the determinate mode.
class HUDPieView : public View {
public:
    double progress = 0;
    void draw(gfx::DrawingContext& context, const gfx::Rect&) override {
        const gfx::Rect box = bounds();
        const gfx::Point center{box.size.width / 2, box.size.height / 2};
        // One point of inset leaves room for the outer half of the 2-wide ring. A side of 37 gives
        // a ring radius of 17.5 and a pie radius of 15.5, with a gap of one point between them.
        const double radius = std::min(box.size.width, box.size.height) / 2 - 1;
        context.setStrokeColor(gfx::Color::white());
        context.setLineWidth(2);
        context.strokeEllipse({center.x - radius, center.y - radius, 2 * radius, 2 * radius});
        if (progress <= 0) return;
        context.setFillColor(gfx::Color::white());
        context.beginPath();
        context.moveTo(center);
        const double start = -std::numbers::pi / 2;
        // The angle grows with progress from -pi/2: at 0.25 the arc ends at 0, a quarter turn.
        // Closing the path leads back to the centre and makes the wedge.
        context.addArc(center, radius - 2, start, start + progress * 2 * std::numbers::pi, false);
        context.closePath();
        context.fillCurrentPath();
    }

protected:
    friend class View;
    HUDPieView() = default;
};

// Weak, so the slot does not keep a HUD alive after its superview lets it go.
std::weak_ptr<ProgressHUD>& statusSlot() {
    static std::weak_ptr<ProgressHUD> hud;
    return hud;
}

std::shared_ptr<Label> makeLabel(const gfx::Font& font) {
    auto label = Label::create();
    label->setFont(font);
    label->setTextColor(gfx::Color::white());
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setNumberOfLines(0);
    label->setBackgroundColor(std::nullopt);
    return label;
}

}  // namespace

void ProgressHUD::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setBackgroundColor(std::nullopt);
    // Stays invisible until show raises the alpha.
    setAlpha(0);
    bezel_ = View::create();
    bezel_->setBackgroundColor(gfx::Color::rgba(0, 0, 0, 0.8));
    bezel_->layer()->setCornerRadius(10);
    addSubview(bezel_);
    indicator_ = ActivityIndicatorView::create(ActivityIndicatorViewStyle::WhiteLarge);
    pie_ = View::make<HUDPieView>({0, 0, kIndicatorSide, kIndicatorSide});
    label_ = makeLabel(gfx::Font::boldSystemFont(16));
    detailsLabel_ = makeLabel(gfx::Font::boldSystemFont(12));
    bezel_->addSubview(label_);
    bezel_->addSubview(detailsLabel_);
    // Comes last because it uses the bezel, the indicator and the pie made above.
    updateIndicator();
}

std::shared_ptr<ProgressHUD> ProgressHUD::create(const std::shared_ptr<View>& view) {
    return View::make<ProgressHUD>(view ? view->bounds() : gfx::Rect{});
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedTo(const std::shared_ptr<View>& view, bool animated) {
    if (!view) return nullptr;
    auto hud = create(view);
    hud->setRemoveFromSuperViewOnHide(true);
    view->addSubview(hud);
    hud->show(animated);
    return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<View>& view) {
    if (!view) return nullptr;
    const auto& subviews = view->subviews();
    // Later subviews lie in front, so the search runs backwards to find the topmost HUD first.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(*it)) return hud;
    }
    return nullptr;
}

bool ProgressHUD::hideHUDForView(const std::shared_ptr<View>& view, bool animated) {
    const auto hud = HUDForView(view);
    if (!hud) return false;
    // Set here as well, so a HUD made with create, where the flag is off, also leaves the view.
    // The result tells whether a HUD was found, not whether the fade has ended.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(animated);
    return true;
}

std::shared_ptr<ProgressHUD> ProgressHUD::showWithStatus(const std::string& status, bool blockTouches) {
    auto hud = statusSlot().lock();
    // A HUD still showing is reused and gets the new text and touch setting; otherwise a new one
    // is added to the key window, and without a key window nothing is shown.
    if (!hud || !hud->isShowing()) {
        const auto window = Window::keyWindow();
        if (!window) return nullptr;
        hud = showHUDAddedTo(window, true);
        statusSlot() = hud;
    }
    hud->setLabelText(status);
    hud->setBlocksTouches(blockTouches);
    return hud;
}

void ProgressHUD::dismiss() {
    if (const auto hud = statusSlot().lock()) hud->hide(true);
    // Emptied at once, not after the fade, so a showWithStatus during the fade makes a new HUD and
    // leaves the fading one to finish.
    statusSlot().reset();
}

std::shared_ptr<ProgressHUD> ProgressHUD::statusHUD() { return statusSlot().lock(); }

void ProgressHUD::resetForTesting() { statusSlot().reset(); }

void ProgressHUD::setMode(ProgressHUDMode mode) {
    mode_ = mode;
    updateIndicator();
}

void ProgressHUD::setLabelText(std::string text) {
    labelText_ = std::move(text);
    label_->setText(labelText_);
    setNeedsLayout();
}

void ProgressHUD::setDetailsLabelText(std::string text) {
    detailsText_ = std::move(text);
    detailsLabel_->setText(detailsText_);
    setNeedsLayout();
}

void ProgressHUD::setProgress(double progress) {
    progress_ = std::clamp(progress, 0.0, 1.0);
    // The cast holds because initWithFrame creates pie_ as a HUDPieView and nothing replaces it.
    static_cast<HUDPieView&>(*pie_).progress = progress_;
    pie_->setNeedsDisplay();
}

void ProgressHUD::setCustomView(std::shared_ptr<View> view) {
    customView_ = std::move(view);
    updateIndicator();
}

void ProgressHUD::setDimBackground(bool dim) {
    dimBackground_ = dim;
    setBackgroundColor(dim ? std::optional(gfx::Color::rgba(0, 0, 0, 0.4)) : std::nullopt);
}

void ProgressHUD::updateIndicator() {
    indicator_->removeFromSuperview();
    pie_->removeFromSuperview();
    if (customView_) customView_->removeFromSuperview();
    // Stays null in Text mode, and in CustomView mode when no view is set, so the bezel then gets
    // no indicator.
    std::shared_ptr<View> shown;
    if (mode_ == ProgressHUDMode::Indeterminate) {
        shown = indicator_;
        indicator_->startAnimating();
    } else if (mode_ == ProgressHUDMode::Determinate) {
        shown = pie_;
    } else if (mode_ == ProgressHUDMode::CustomView) {
        shown = customView_;
    }
    if (mode_ != ProgressHUDMode::Indeterminate) indicator_->stopAnimating();
    if (shown) bezel_->addSubview(shown);
    setNeedsLayout();
}

void ProgressHUD::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect box = bounds();
    // Four margins: one outside and one inside the bezel on each side. A width of 320 leaves 240
    // for the rows, so the bezel is at most 280 wide.
    const double maxWidth = std::max(0.0, box.size.width - 4 * kMargin);
    std::vector<std::pair<std::shared_ptr<View>, gfx::Size>> rows;
    for (const auto& view : bezel_->subviews()) {
        const bool isLabel = view == label_ || view == detailsLabel_;
        // An empty label gets no row, so it adds neither height nor spacing.
        if (isLabel && static_cast<Label&>(*view).text().empty()) continue;
        // Labels are measured with practically unlimited height so that long text can wrap. Other
        // views keep the size of their frame, so a custom view must be given its size by the
        // caller.
        const gfx::Size size = isLabel ? view->sizeThatFits({maxWidth, 1e6}) : view->frame().size;
        rows.emplace_back(view, gfx::Size{std::min(size.width, maxWidth), size.height});
    }
    // Indicator first, then the label, then the details.
    std::stable_sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
        const auto rank = [this](const std::shared_ptr<View>& v) { return v == label_ ? 1 : v == detailsLabel_ ? 2 : 0; };
        return rank(a.first) < rank(b.first);
    });
    double width = 0;
    double height = 0;
    for (const auto& [view, size] : rows) {
        width = std::max(width, size.width);
        // Spacing is added between rows, not before the first. An indicator of 37 and a label of
        // 20 make 37+4+20 = 61; with margins the bezel is 101 high, and the rows start at 20 and
        // 61.
        height += size.height + (height > 0 ? kSpacing : 0);
    }
    // Text mode drops the minimum height but not the minimum width: a single row of 20 gives a
    // bezel 60 high instead of 100.
    const gfx::Size bezelSize{std::max(kMinBezelSide, width + 2 * kMargin),
                              std::max(mode_ == ProgressHUDMode::Text ? 0.0 : kMinBezelSide, height + 2 * kMargin)};
    bezel_->setFrame({box.origin.x + (box.size.width - bezelSize.width) / 2,
                      box.origin.y + (box.size.height - bezelSize.height) / 2, bezelSize.width, bezelSize.height});
    double y = (bezelSize.height - height) / 2;
    for (const auto& [view, size] : rows) {
        view->setFrame({(bezelSize.width - size.width) / 2, y, size.width, size.height});
        y += size.height + kSpacing;
    }
}

void ProgressHUD::show(bool animated) {
    // Makes pending delayed hides and the end of a running fade-out stale, so they cannot take
    // down the HUD shown again.
    ++hideGeneration_;
    showing_ = true;
    layoutIfNeeded();
    if (animated) {
        // Touches are taken (or passed) from the first moment, not only after the fade.
        View::animate(kFadeDuration, 0, AnimationOption::AllowUserInteraction, [this] { setAlpha(1); });
    } else {
        setAlpha(1);
    }
}

void ProgressHUD::hide(bool animated) {
    if (!showing_) return;
    // A second hide during the fade also raises the number, so the first fade's callback is
    // dropped and finishHide runs once.
    ++hideGeneration_;
    const std::uint64_t generation = hideGeneration_;
    std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
    if (!animated) {
        setAlpha(0);
        // Without animation the completion has already run when hide returns.
        finishHide();
        return;
    }
    View::animate(kFadeDuration, [this] { setAlpha(0); },
                  [weak, generation](bool) {
                      const auto hud = weak.lock();
                      if (hud && hud->hideGeneration_ == generation) hud->finishHide();
                  });
}

void ProgressHUD::hide(bool animated, double delay) {
    // The number is read but not raised, so several delayed hides can wait together. The first to
    // fire raises it through hide and the others then do nothing.
    const std::uint64_t generation = hideGeneration_;
    std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
    fnd::RunLoop::main().postAfter(delay, [weak, generation, animated] {
        const auto hud = weak.lock();
        if (hud && hud->hideGeneration_ == generation) hud->hide(animated);
    });
}

void ProgressHUD::finishHide() {
    showing_ = false;
    indicator_->stopAnimating();
    // Leaving the superview may drop the last other reference, and the members are still needed
    // below.
    auto keepAlive = sharedAs<ProgressHUD>();
    if (removeOnHide_) removeFromSuperview();
    if (auto completion = std::move(completion_)) {
        // Cleared before the call, so each completion runs once and may itself set a new one or
        // show the HUD again.
        completion_ = nullptr;
        completion();
    }
}

}  // namespace ui
