/*
 * Lays out a row of buttons over a faint black dim view and slides it in and out. create builds
 * all the views once through initWithItems; opening, closing and button presses then reuse them.
 * Without a bar the strip is a child of the menu and moves by its frame; with one it is a child of
 * the covered view and moves by the constraint stripTop_. The covered view and the bar are held
 * weakly, so each use locks them first.
 */
#include "ui/PopupMenuView.h"

#include "core/AppConfig.h"
#include "core/ColorExtensions.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/LayoutConstraint.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/scroll/ScrollView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/BtnCustom.h"
#include "ui/PopItem.h"

#include <algorithm>

namespace {

constexpr long long kStripBaseHeight = 60;
constexpr long long kStripLargeScreenAdd = 10;
// In a button 40 wide the image is centred, 7.5 + 25 + 7.5, and ends at y 32.5; the title follows
// from 34.5 to 54.5.
const gfx::Rect kImageRect{7.5, 7.5, 25, 25};
const gfx::Rect kTitleRect{0, 34.5, 40, 20};

}  // namespace

double PopupMenuView::stripHeight() {
    return static_cast<double>(AppConfig::numAddWithOriginValue(kStripBaseHeight, kStripLargeScreenAdd));
}

// Shares the width the buttons leave among n + 1 gaps, so an empty list divides by 1. Fractions
// are dropped. On a width of 320, 4 buttons leave 160 / 5 = 32; 6 buttons leave 80 / 7 = 11, which
// is raised to 20, and the row becomes wider than the strip.
double PopupMenuView::gapFor(double width, std::size_t count) {
    const auto n = static_cast<long long>(count);
    const auto room = static_cast<long long>(width - kButtonWidth * static_cast<double>(n));
    return std::max(static_cast<double>(room / (n + 1)), kMinimumGap);
}

std::shared_ptr<PopupMenuView> PopupMenuView::create(std::vector<std::shared_ptr<PopItem>> items,
                                                     const std::shared_ptr<ui::View>& aimView,
                                                     const std::shared_ptr<ui::View>& belowView) {
    auto menu = make<PopupMenuView>(aimView ? aimView->bounds() : gfx::Rect{});
    menu->initWithItems(std::move(items), aimView, belowView);
    return menu;
}

void PopupMenuView::initWithItems(std::vector<std::shared_ptr<PopItem>> items, const std::shared_ptr<ui::View>& aimView,
                                  const std::shared_ptr<ui::View>& belowView) {
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    items_ = std::move(items);
    // Nulls go before any button is made: buildButtons dereferences each item, and a button's tag
    // is its index in this list.
    std::erase(items_, nullptr);
    aimView_ = aimView;
    belowView_ = belowView;
    setupViews();
}

void PopupMenuView::setupViews() {
    buildDimView();
    // Without a covered view only the dim view is built and scrollV_ stays null, which placeStrip
    // checks for.
    if (const auto aim = aimView_.lock()) {
        buildStrip(*aim);
        buildButtons();
    }
}

void PopupMenuView::buildDimView() {
    const auto dim = ui::View::create(bounds());
    dim->setTag(kDimViewTag);
    dim->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    dim->setBackgroundColor(gfx::Color::black());
    dim->setAlpha(0);
    // The dim view is a child of the menu, so a strong pointer in its recognizer would make the
    // menu keep itself alive.
    const std::weak_ptr<PopupMenuView> weak = sharedAs<PopupMenuView>();
    dim->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->viewRemoveFormSuperview();
    }));
    addSubview(dim);
}

void PopupMenuView::buildStrip(ui::View& aimView) {
    const double height = stripHeight();
    scrollV_ = ui::ScrollView::create({0, -height, aimView.bounds().width(), height});
    const auto bar = belowView_.lock();
    if (!bar) {
        addSubview(scrollV_);
    } else {
        scrollV_->setFrame({0, 0, aimView.bounds().width(), height});
        // Directly beneath the bar and with equal tops, the closed strip is hidden behind it.
        aimView.insertSubviewBelowSubview(scrollV_, bar);
        scrollV_->setTranslatesAutoresizingMaskIntoConstraints(false);
        const auto aim = aimView.sharedAs<ui::View>();
        using A = ui::LayoutAttribute;
        const auto eq = ui::LayoutRelation::Equal;
        stripTop_ = ui::LayoutConstraint::constraintWithItem(scrollV_, A::Top, eq, bar, A::Top, 1, 0);
        ui::LayoutConstraint::activateConstraints({
            stripTop_,
            ui::LayoutConstraint::constraintWithItem(scrollV_, A::Left, eq, aim, A::Left, 1, 0),
            ui::LayoutConstraint::constraintWithItem(scrollV_, A::Right, eq, aim, A::Right, 1, 0),
            ui::LayoutConstraint::constraintWithItem(scrollV_, A::Height, eq, nullptr, A::NotAnAttribute, 1, height),
        });
        // The constraints are resolved now because buildButtons reads the strip's width next.
        aimView.layoutIfNeeded();
    }
    scrollV_->setScrollsToTop(false);
    ui::bindBackgroundColor(scrollV_, "POPBG");
    scrollV_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
}

void PopupMenuView::buildButtons() {
    const double stripWidth = scrollV_->bounds().width();
    const double gap = gapFor(stripWidth, items_.size());
    double x = gap;
    long tag = 0;
    for (const auto& item : items_) {
        scrollV_->addSubview(makeButton(*item, tag++, x));
        x = x + kButtonWidth + gap;
    }
    // x has passed the last button and its gap, so it is the whole row's width: 6 buttons with
    // gaps of 20 give 20 + 6 * 60 = 380, which scrolls on a strip of 320.
    scrollV_->setContentSize({std::max(x, stripWidth), stripHeight()});
}

std::shared_ptr<ui::Button> PopupMenuView::makeButton(const PopItem& item, long tag, double x) {
    const auto button = BtnCustom::create({x, 0, kButtonWidth, stripHeight()});
    button->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin |
                                ui::Autoresizing::FlexibleBottomMargin);
    const bool night = ui::ThemeManager::sharedManager().isNight();
    button->setTitleColor(colorWithHex(night ? "#999999" : "#000000", 1), ui::ControlStates::Normal);
    button->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
    button->titleLabel()->setFont(AppConfig::sharedManager().fontSmallSystem());
    button->titleLabel()->setTextAlignment(gfx::TextAlignment::Center);
    button->setTitle(item.itemTitle, ui::ControlStates::Normal);
    button->setImage(item.itemImage, ui::ControlStates::Normal);
    button->setBackgroundColor(gfx::Color::clear());
    if (item.toggles()) {
        button->setImage(item.itemSelectImage, ui::ControlStates::Selected);
        button->setSelected(item.itemSelectState);
    }
    button->setRectImge(kImageRect);
    button->setRectTitle(kTitleRect);
    button->setTag(tag);
    const std::weak_ptr<PopupMenuView> weak = sharedAs<PopupMenuView>();
    button->addTarget(weak, [weak](ui::Control& sender) {
        const auto self = weak.lock();
        const auto pressed = sender.sharedAs<ui::Button>();
        if (self && pressed) self->itemBtnClick(pressed);
    }, ui::ControlEvent::TouchUpInside);
    return button;
}

void PopupMenuView::tellMenuState(long state) {
    if (!menuState_) return;
    // The call goes through a copy, since the callback may replace menuState_ while it runs.
    const MenuState callback = menuState_;
    callback(state);
}

// With a strip height of 60, opening takes the constraint from 0 to -60 when there is a bar, or
// the frame's y from -60 to 0 when there is none. The layout pass belongs inside the animation
// block, because changing the constant alone moves nothing there.
void PopupMenuView::placeStrip(bool open) {
    const auto aim = aimView_.lock();
    const auto bar = belowView_.lock();
    if (stripTop_ && bar && aim) {
        stripTop_->setConstant(open ? -stripHeight() : 0);
        aim->layoutIfNeeded();
    } else if (scrollV_) {
        gfx::Rect frame = scrollV_->frame();
        frame.origin.y = open ? 0 : -stripHeight();
        scrollV_->setFrame(frame);
    }
    if (const auto dim = viewWithTag(kDimViewTag)) dim->setAlpha(open ? kOpenDimAlpha : 0);
}

void PopupMenuView::addOrRemoveToView(const std::shared_ptr<ui::View>& view) {
    if (isOpen_) {
        viewRemoveFormSuperview();
        return;
    }
    if (!view) return;
    const auto self = sharedAs<PopupMenuView>();
    view->addSubview(self);
    // addSubview has put the menu above the strip, and its dim view would cover the buttons. The
    // menu therefore moves beneath the strip, which requires view to be the strip's own parent.
    if (belowView_.lock() && scrollV_) view->insertSubviewBelowSubview(self, scrollV_);
    tellMenuState(1);
    const std::weak_ptr<PopupMenuView> weak = self;
    animate(kAnimationDuration, 0, 0, [weak] {
        if (const auto menu = weak.lock()) menu->placeStrip(true);
    }, [weak](bool) {
        if (const auto menu = weak.lock()) menu->isOpen_ = true;
    });
}

void PopupMenuView::viewRemoveFormSuperview() {
    // Keeps the menu alive if the state callback drops its last other owner. The callback hears 0
    // before the animation starts, while the menu leaves its superview only after it ends.
    const auto self = sharedAs<PopupMenuView>();
    tellMenuState(0);
    const std::weak_ptr<PopupMenuView> weak = self;
    animate(kAnimationDuration, 0, ui::AnimationOption::CurveLinear, [weak] {
        if (const auto menu = weak.lock()) menu->placeStrip(false);
    }, [weak](bool) {
        if (const auto menu = weak.lock()) {
            menu->isOpen_ = false;
            menu->removeFromSuperview();
        }
    });
}

void PopupMenuView::itemBtnClick(const std::shared_ptr<ui::Button>& button) {
    if (!button) return;
    const auto self = sharedAs<PopupMenuView>();
    // A negative tag turns into a huge index and fails the range check. The selected state flips
    // before the callback, so the callback sees the new state; the item's own itemSelectState is
    // not updated.
    const auto index = static_cast<std::size_t>(button->tag());
    if (index < items_.size() && items_[index]->toggles()) button->setSelected(!button->isSelected());
    if (btnItemClick_) {
        const BtnItemClick callback = btnItemClick_;
        callback(button);
    }
    if (!isNotAutoHiddenTopBar_) viewRemoveFormSuperview();
}
