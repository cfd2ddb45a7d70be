/*
 * Builds a bottom sheet of icon buttons with a cancel button, slides it over the key window and
 * reports the tapped position to a delegate. Setup runs in a fixed order, because activityHeight_
 * and postionIndexNumber_ are running values: the grid buttons take their tags first, the rows
 * then add their height, and the cancel button is placed from the result. Only after that are the
 * panel and its content given their final size. A tap on a button or on the dimmed background ends
 * in the same dismissal animation.
 */
#include "web/QVActivityView.h"

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/BlurView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kActivityTopInset = 36;
constexpr double kActivityButtonSide = 60;
// Equals the 60 button side plus the gap of 40 that setupViewsWithButtonTitles uses for the panel
// height; change them together.
constexpr double kActivityRowStep = 100;

gfx::Rect activityScreenBounds() { return ui::Screen::mainScreen().bounds(); }
// Using the shorter side keeps the button columns at the same spacing in portrait and landscape.
double activityShorterSide() {
    const auto bounds = activityScreenBounds();
    return std::min(bounds.size.width, bounds.size.height);
}

}  // namespace

std::shared_ptr<QVActivityView> QVActivityView::initWithActivity(const std::vector<long>& kinds) {
    std::vector<std::string> titles, images, highlights;
    for (const long kind : kinds) {
        const char* title = nullptr;
        const char* image = nullptr;
        switch (kind) {
        case 0: title = "复制链接"; image = "icon_web_copylink.png"; break;
        case 1: title = "在Safari中打开"; image = "icon_web_safari.png"; break;
        case 2: title = "刷新"; image = "icon_web_refresh.png"; break;
        // Unknown kinds are dropped, so the index given to the delegate is the position among the
        // accepted kinds, not the kind itself. For {0, 9, 2} the refresh button reports 1.
        default: continue;
        }
        titles.emplace_back(title);
        images.emplace_back(image);
        highlights.emplace_back(image);
    }
    return initWithButtonTitles(titles, images, highlights);
}

std::shared_ptr<QVActivityView> QVActivityView::initWithButtonTitles(const std::vector<std::string>& titles,
                                                                     const std::vector<std::string>& imageNames,
                                                                     const std::vector<std::string>& highlightImageNames) {
    auto sheet = make<QVActivityView>(activityScreenBounds());
    sheet->setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    sheet->setUserInteractionEnabled(true);
    // The sheet holds the recognizer, so a strong capture in its closure would form a cycle and
    // keep the sheet alive.
    const std::weak_ptr<QVActivityView> weak = sheet;
    sheet->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](auto&) {
        if (const auto self = weak.lock()) self->handleTapToCancel();
    }));
    sheet->setupViewsWithButtonTitles(titles, imageNames, highlightImageNames, kCancelTitle);
    return sheet;
}

void QVActivityView::setupViewsWithButtonTitles(const std::vector<std::string>& titles,
                                                const std::vector<std::string>& imageNames,
                                                const std::vector<std::string>& highlightImageNames,
                                                const std::string& cancelTitle) {
    const gfx::Rect screen = activityScreenBounds();
    // Reserves the space above the first row, the same inset that setupButtonWithColum adds to
    // each y.
    activityHeight_ += kActivityTopInset;
    postionIndexNumber_ = 0;
    activityView_ = ui::View::create({0, screen.size.height, screen.size.width, activityHeight_});
    contentView_ = ui::View::create(activityView_->bounds());
    contentView_->setBackgroundColor(gfx::Color::clear());
    // The image list sets the number of buttons; a missing title or highlight name becomes an
    // empty string, and surplus ones are ignored.
    for (std::size_t i = 0; i < imageNames.size(); ++i) {
        const long k = static_cast<long>(i) + 1;
        const long line = static_cast<long>(std::ceil(static_cast<double>(k) / 3));
        const long column = k % 3 == 0 ? 3 : k % 3;
        setupButtonWithColum(column, line, imageNames[i], i < highlightImageNames.size() ? highlightImageNames[i] : "",
                             i < titles.size() ? titles[i] : "");
    }
    if (!imageNames.empty()) {
        const double rows = std::ceil(static_cast<double>(imageNames.size()) / 3);
        // Gaps lie only between rows: three images add 60, four add 2 * 60 + 40 = 160. With no
        // images this is skipped, as rows - 1 would be negative.
        activityHeight_ += rows * kActivityButtonSide + (rows - 1) * 40;
    }
    // Must follow the grid, because it uses the height reached so far for its position and the
    // next free index for its tag.
    setupCancelButton(cancelTitle);
    activityView_->setFrame({0, screen.size.height, screen.size.width, activityHeight_});
    contentView_->setFrame({0, 0, screen.size.width, activityHeight_});
    contentView_->setBackgroundColor(gfx::Color::white(1, 0.5));
    // Created after the content view has its final frame, so the blur covers the whole panel, and
    // added before it, so it lies behind the buttons.
    auto blur = ui::BlurView::create(contentView_->bounds());
    blur->setUnderlyingView(ui::Window::keyWindow());
    blur->setBlurRadius(45);
    activityView_->addSubview(blur);
    activityView_->addSubview(contentView_);
    addSubview(activityView_);
}

void QVActivityView::setupButtonWithColum(long column, long line, const std::string& image,
                                          const std::string& highlightImage, const std::string& title) {
    const double side = activityShorterSide();
    // For a side of 320 the margin is 35 and the column step 60 + 35 = 95, giving x = 35, 130 and
    // 225. The last button ends at 285, which leaves 35 on the right. The step scales with the
    // screen, while the button stays 60 wide.
    const double x = side * 0.109375 + static_cast<double>(column - 1) * (side * 0.1875 + side * 0.109375);
    const double y = static_cast<double>(line - 1) * kActivityRowStep + kActivityTopInset;
    auto button = ui::Button::create(gfx::Rect{x, y, kActivityButtonSide, kActivityButtonSide});
    button->setBackgroundImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
    button->setBackgroundImage(gfx::ImageLibrary::shared().imageNamed(highlightImage), ui::ControlStates::Highlighted);
    button->setTag(postionIndexNumber_);
    const std::weak_ptr<QVActivityView> weak = sharedAs<QVActivityView>();
    // Copied now, because postionIndexNumber_ goes up with each button and would have its final
    // value by the time of a tap.
    const long tag = postionIndexNumber_;
    button->addTarget(weak, [weak, tag] { if (const auto self = weak.lock()) self->handleClick(tag); },
                      ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(button);
    // The label spans y + 61 to y + 91, so it ends 9 above the next row's buttons. Longer titles
    // may wrap, as the line count is unlimited.
    auto label = ui::Label::create({x, y + kActivityButtonSide + 1, kActivityButtonSide, 30});
    label->setTextAlignment(gfx::TextAlignment::Center);
    label->setBackgroundColor(gfx::Color::clear());
    label->setNumberOfLines(0);
    label->setTextColor(gfx::Color::rgb255(115, 121, 131));
    label->setFont(gfx::Font::systemFont(12));
    label->setText(title);
    contentView_->addSubview(label);
    ++postionIndexNumber_;
}

void QVActivityView::setupCancelButton(const std::string& cancelTitle) {
    const double side = activityShorterSide();
    auto cancel = ui::Button::create(gfx::Rect{21, activityHeight_ + 72, side - 40, 50});
    cancel->setTitle(cancelTitle, ui::ControlStates::Normal);
    cancel->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    cancel->setBackgroundImage(gfx::Image::filled(gfx::Color::fromHex(0x12C47E), {1, 1}), ui::ControlStates::Normal);
    cancel->setBackgroundImage(gfx::Image::filled(gfx::Color::fromHex(0x00B870), {1, 1}), ui::ControlStates::Highlighted);
    cancel->setBackgroundImage(gfx::Image::filled(gfx::Color::fromHex(0xC9C9C9), {1, 1}), ui::ControlStates::Disabled);
    cancel->layer()->setCornerRadius(4);
    cancel->setClipsToBounds(true);
    // After n grid buttons tagged 0 to n - 1 this tag is n. The counter is not raised again, and
    // handleClick relies on that to recognise cancel.
    cancel->setTag(postionIndexNumber_);
    const std::weak_ptr<QVActivityView> weak = sharedAs<QVActivityView>();
    const long tag = postionIndexNumber_;
    cancel->addTarget(weak, [weak, tag] { if (const auto self = weak.lock()) self->handleClick(tag); },
                      ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(cancel);
    // Covers the 72 above the button, its height of 50 and 10 below it.
    activityHeight_ += 132;
}

void QVActivityView::show() {
    // Dismissal leaves the sheet at alpha 0, so this makes it visible when the same sheet is shown
    // again.
    setAlpha(1);
    if (const auto window = ui::Window::keyWindow()) window->addSubview(sharedAs<QVActivityView>());
    const gfx::Rect screen = activityScreenBounds();
    const auto panel = activityView_;
    const double height = activityHeight_;
    ui::View::animate(0.2, [panel, screen, height] {
        // The panel rises from below the screen edge: with a height of 228 on a screen 568 high,
        // its top ends at 340.
        panel->setFrame({0, screen.size.height - height, screen.size.width, height});
    });
}

void QVActivityView::handleTapToCancel() {
    const gfx::Rect screen = activityScreenBounds();
    const auto panel = activityView_;
    // The strong reference keeps the sheet alive until the animation has ended and it has been
    // removed from its parent.
    const auto self = sharedAs<QVActivityView>();
    ui::View::animate(
        0.25,
        [panel, self, screen] {
            panel->setFrame({0, screen.size.height, screen.size.width, 0});
            self->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}

void QVActivityView::handleClick(long tag) {
    if (const auto receiver = delegate.lock()) {
        // With three grid buttons, tag 3 is cancel and 0 to 2 are reported as indexes.
        if (tag == postionIndexNumber_) {
            if (receiver->responds(QVActivityViewDelegate::Op::ActivityViewDidClickCancelButtton)) {
                receiver->activityViewDidClickCancelButtton(*this);
            }
        } else if (receiver->responds(QVActivityViewDelegate::Op::ActivityViewDidClickOnIndex)) {
            receiver->activityViewDidClickOnIndex(*this, tag);
        }
    }
    // Runs for every button, even with no delegate, and after the delegate call, so the delegate
    // still finds the sheet on screen.
    handleTapToCancel();
}
