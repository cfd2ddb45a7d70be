/*
 * Builds the views of a navigation bar from the last item in its stack and places them. Each
 * change of items or title attributes goes through reloadItems, which drops the old views, makes
 * new ones and records them in leftShown_, rightShown_, backButton_ and titleView_. layoutSubviews
 * then reads those records, working inwards from both edges and giving the title what remains. A
 * bar button item can also change after it is shown: its change handler updates the existing
 * button and asks for a new layout without a rebuild.
 */
#include "platform/ui/controller/NavigationBar.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/controller/BarButtonItem.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kEdge = 16;
constexpr double kSpacing = 8;

// The back button's chevron when none was set, drawn once; as a template picture it takes the
// button's tint.
const gfx::Image& defaultBackIndicatorImage() {
    static const gfx::Image image = [] {
        gfx::DrawingContext context({13, 21}, 2, false);
        context.setStrokeColor(gfx::Color::black());
        context.setLineWidth(3);
        context.setLineCap(gfx::LineCap::Round);
        context.setLineJoin(gfx::LineJoin::Round);
        context.beginPath();
        // The points are inset so that the 3 point stroke with its round ends stays inside the 13
        // by 21 picture: half the stroke is 1.5, so it spans x 0.5 to 12 and y 0.5 to 20.5.
        context.moveTo({10.5, 2});
        context.addLineTo({2, 10.5});
        context.addLineTo({10.5, 19});
        context.strokeCurrentPath();
        return context.makeImage().withRenderingMode(gfx::Image::RenderingMode::AlwaysTemplate);
    }();
    return image;
}
}  // namespace

void NavigationBar::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::rgb255(247, 247, 247));
    // The label is made once and kept for the bar's life; reloadItems uses it without a null check
    // and only changes its text, look and visibility.
    titleLabel_ = Label::create();
    titleLabel_->setFont(gfx::Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Center);
    addSubview(titleLabel_);
}

// Fallback titles are matched to the items by count and position, and setting them doesn't refresh
// the bar. Set them before this call, or call reloadItems afterwards.
void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items) {
    items_ = std::move(items);
    reloadItems();
}

void NavigationBar::setBarTintColor(std::optional<gfx::Color> color) {
    barTintColor_ = color;
    // Without a colour the bar returns to the same grey that initWithFrame gives it.
    setBackgroundColor(color.value_or(gfx::Color::rgb255(247, 247, 247)));
}

void NavigationBar::setTitleTextAttributes(TitleTextAttributes attributes) {
    titleAttributes_ = std::move(attributes);
    reloadItems();
}

gfx::Image NavigationBar::backgroundImage(BarMetrics metrics) const {
    auto it = backgroundImages_.find(metrics);
    return it == backgroundImages_.end() ? gfx::Image{} : it->second;
}

void NavigationBar::setBackgroundImage(gfx::Image image, BarMetrics metrics) {
    backgroundImages_[metrics] = std::move(image);
}

std::string NavigationBar::displayedTitle() const {
    auto top = topItem();
    // A title that is set wins even when it is an empty string; the fallback is for items with no
    // title at all.
    if (top && top->title()) return *top->title();
    if (!fallbackTitles_.empty() && fallbackTitles_.size() == items_.size()) return fallbackTitles_.back();
    return "";
}

// An empty result also means that no back button is to be made, which is how reloadItems uses it.
std::optional<std::string> NavigationBar::backButtonTitle() const {
    auto top = topItem();
    auto back = backItem();
    if (!top || !back || top->hidesBackButton()) return std::nullopt;
    if (!top->leftBarButtonItems().empty() && !top->leftItemsSupplementBackButton()) return std::nullopt;
    if (const auto backBarItem = back->backBarButtonItem(); backBarItem && backBarItem->title()) return *backBarItem->title();
    if (back->title()) return *back->title();
    // The equal counts make the index valid, and backItem() has already ensured at least two
    // items. With three items the name comes from index 1, the one below the top.
    if (fallbackTitles_.size() == items_.size() && !fallbackTitles_[items_.size() - 2].empty())
        return fallbackTitles_[items_.size() - 2];
    return std::string("Back");
}

// Items are compared by identity. A space is recorded with a null view, so it gives the same
// result as an item that isn't shown.
std::shared_ptr<View> NavigationBar::viewForItem(const BarButtonItem& item) const {
    for (const auto& list : {&leftShown_, &rightShown_}) {
        for (const auto& [shown, view] : *list) {
            if (shown.get() == &item) return view;
        }
    }
    return nullptr;
}

void NavigationBar::clearShown() {
    for (const auto& list : {&leftShown_, &rightShown_}) {
        for (const auto& [item, view] : *list) {
            // An item's view may have been moved to another parent since it was shown; it is taken
            // out only if this bar still holds it.
            if (view && view->superview().get() == this) view->removeFromSuperview();
        }
    }
    leftShown_.clear();
    rightShown_.clear();
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();
    if (titleView_) titleView_->removeFromSuperview();
    titleView_.reset();
}

namespace {

// Gives a bar button the item's title (or system title), picture, state and width.
void applyItem(Button& button, const BarButtonItem& item) {
    if (item.title()) {
        button.setTitle(*item.title(), ControlStates::Normal);
    } else if (item.systemItem()) {
        button.setTitle(BarButtonItem::systemTitle(*item.systemItem()), ControlStates::Normal);
    }
    if (!item.image().isNull()) button.setImage(item.image(), ControlStates::Normal);
    button.setEnabled(item.isEnabled());
    // A positive item width is used as it is. Otherwise the fitted width counts, with a minimum of
    // 30: a fitted 22 becomes 30, a fitted 46 stays 46.
    const double width = item.width() > 0 ? item.width() : std::max(30.0, button.sizeThatFits({0, 0}).width);
    const gfx::Rect frame = button.frame();
    // The origin is kept because this also runs on a button already in place; the layout requested
    // afterwards moves it if its width changed.
    button.setFrame({frame.x(), frame.y(), width, 30});
}

}  // namespace

std::shared_ptr<View> NavigationBar::makeItemView(const std::shared_ptr<BarButtonItem>& item) {
    // A null view stands for a space: reloadItems still records it, and layoutSubviews turns it
    // into a shift.
    if (item->isSpace()) return nullptr;
    if (item->customView()) return item->customView();
    auto button = Button::create(ButtonType::System);
    applyItem(*button, *item);
    std::weak_ptr<BarButtonItem> weak = item;
    button->addTarget(std::function<void()>([weak] {
                          if (auto i = weak.lock()) i->sendAction();
                      }),
                      ControlEvent::TouchUpInside);
    // A title set later (an "编辑" turning "完成") shows at once, as on the device.
    const std::weak_ptr<Button> weakButton = button;
    const std::weak_ptr<NavigationBar> weakBar = sharedAs<NavigationBar>();
    // The handler is kept by the item, so holding the item strongly would make it own itself. The
    // button is held weakly too, so once a reload has discarded it, a later change to the item
    // does nothing here.
    item->setChangeHandler([weak, weakButton, weakBar] {
        const auto i = weak.lock();
        const auto shownButton = weakButton.lock();
        if (!i || !shownButton) return;
        applyItem(*shownButton, *i);
        if (const auto bar = weakBar.lock()) bar->setNeedsLayout();
    });
    return button;
}

void NavigationBar::reloadItems() {
    clearShown();
    auto top = topItem();
    titleLabel_->setText(displayedTitle());
    // An attribute that isn't set leaves the label's present colour or font alone.
    if (titleAttributes_.color) titleLabel_->setTextColor(*titleAttributes_.color);
    if (titleAttributes_.font) titleLabel_->setFont(*titleAttributes_.font);
    if (!top) {
        setNeedsLayout();
        return;
    }
    if (auto backTitle = backButtonTitle()) {
        backButton_ = Button::create(ButtonType::System);
        backButton_->setTitle(*backTitle, ControlStates::Normal);
        const gfx::Image& indicator = backIndicatorImage().isNull() ? defaultBackIndicatorImage() : backIndicatorImage();
        backButton_->setImage(indicator.withRenderingMode(gfx::Image::RenderingMode::AlwaysTemplate), ControlStates::Normal);
        std::weak_ptr<NavigationBar> weak = sharedAs<NavigationBar>();
        backButton_->addTarget(std::function<void()>([weak] {
                                   // The action is looked up at the tap, so setBackAction may be
                                   // called after the button was built.
                                   auto self = weak.lock();
                                   if (self && self->backAction_) self->backAction_();
                               }),
                               ControlEvent::TouchUpInside);
        // Adds 20 points to the fitted width and keeps at least 50: a fitted 24 gives 50, a fitted
        // 48 gives 68.
        backButton_->setFrame({0, 0, std::max(50.0, backButton_->sizeThatFits({0, 0}).width + 20), 30});
        addSubview(backButton_);
    }
    for (const auto& item : top->leftBarButtonItems()) {
        auto view = makeItemView(item);
        if (view) addSubview(view);
        // Recorded even when the view is null, in item order, so that a space shifts the items
        // that follow it.
        leftShown_.emplace_back(item, view);
    }
    for (const auto& item : top->rightBarButtonItems()) {
        auto view = makeItemView(item);
        if (view) addSubview(view);
        rightShown_.emplace_back(item, view);
    }
    if (top->titleView()) {
        titleView_ = top->titleView();
        addSubview(titleView_);
    }
    titleLabel_->setHidden(titleView_ != nullptr);
    setNeedsLayout();
    // Lays out at once, so the frames are already right when the caller reads them.
    layoutIfNeeded();
}

void NavigationBar::layoutSubviews() {
    View::layoutSubviews();
    const gfx::Rect b = bounds();
    // Sets x and centres the view vertically at its own size: a 30 point button in a 44 point bar
    // gets y 7. The returned width lets the caller move its edge on.
    auto place = [&](const std::shared_ptr<View>& view, double x) {
        const gfx::Size s = view->frame().size;
        view->setFrame({x, (b.height() - s.height) / 2, s.width, s.height});
        return s.width;
    };
    double left = kEdge;
    // A back button starts at 8 instead of 16. If it is 68 wide, the next item begins at 8 + 68 +
    // 8 = 84.
    if (backButton_) left = 8 + place(backButton_, 8) + kSpacing;
    for (const auto& [item, view] : leftShown_) {
        if (!view) {
            // A space adds its width without the usual gap; a width of -10 moves the next item
            // from 16 to 6.
            left += item->width();
            continue;
        }
        left += place(view, left) + kSpacing;
    }
    double right = b.width() - kEdge;
    for (const auto& [item, view] : rightShown_) {
        if (!view) {
            right -= item->width();
            continue;
        }
        // Items on the right are placed from the edge inwards, so the first one is the outermost.
        // In a 320 point bar a 40 wide item gets x 264 and the next must end at 256.
        const double w = view->frame().width();
        place(view, right - w);
        right -= w + kSpacing;
    }
    // The wider side is reserved on both sides to keep the label centred in the bar. With left 84
    // and right 256 of 320, side is 84 and the label is 152 wide.
    const double side = std::max(left, b.width() - right);
    const double titleWidth = std::max(0.0, b.width() - 2 * side);
    if (titleView_) {
        // Centred, but kept between the bar's items: a title view wider than the room between
        // them is narrowed so it never lies over a button.
        const gfx::Size s = titleView_->frame().size;
        const double room = std::max(0.0, right - left);
        const double width = std::min(s.width, room);
        // With left 84 and right 256 the room is 172. A view 100 wide stays centred at x 110,
        // while one 200 wide is cut to 172 and starts at 84.
        const double x = std::clamp((b.width() - width) / 2, left, right - width);
        titleView_->setFrame({x, (b.height() - s.height) / 2, width, s.height});
    }
    titleLabel_->setFrame({side, 0, titleWidth, b.height()});
}

}  // namespace ui
