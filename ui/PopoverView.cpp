/*
 * Sizes a list to its titles, shows it over a full-screen button and reports one index per
 * closing. `initWithPoint` stores the inputs, from which `getViewFrame` computes the frame that
 * the background and the table are then built to fit. `show` hands the popover to the button,
 * which owns it as a subview, and scales it up from the show point. A row tap, a tap outside and a
 * drag all end in `dismiss`, which calls the callback with `currentSelect` before the closing
 * animation and removes the button, and the popover with it, afterwards.
 */
#include "ui/PopoverView.h"

#include "core/AppConfig.h"
#include "core/ViewGeometry.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/gesture/PanGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "ui/PopoverCell.h"
#include "ui/QVLabel.h"
#include "ui/QVTableViewCell.h"

#include <algorithm>

namespace {

constexpr double kTextBoxWidth = 300;
constexpr double kTextBoxHeight = 100;
constexpr double kImageRowExtra = 45;
constexpr double kPlainRowExtra = 10;
constexpr double kSidePadding = 40;
constexpr double kPointerArea = 12;
constexpr double kBottomInset = 2;
constexpr double kTableBottomInset = 4;
constexpr double kBackgroundTopCap = 20;
constexpr double kShowDuration = 0.2;
constexpr double kSettleDuration = 0.08;
constexpr double kOvershootScale = 1.05;
constexpr double kStartScale = 0.1;
constexpr double kDismissDuration = 0.1;
constexpr double kDismissScale = 0.3;
const char* const kNormalIdentifier = "cellNormal";
const char* const kCustomIdentifier = "cellCustom";
const gfx::EdgeInsets kRowInsets{0, 1, 0, -2};

// The width of a title in the big system font inside a box of 300 x 100, broken between
// characters (only the lines that fit the box's height count).
double titleWidth(const std::string& title) {
    const gfx::Font& font = AppConfig::sharedManager().fontBigSystem();
    const double lineHeight = font.lineHeight();
    // A line height of 20 gives 100 / 20 = 5 lines. A font taller than the box still gets one
    // line, and the test for zero avoids the division.
    const int maxLines = lineHeight > 0 ? std::max(1, static_cast<int>(kTextBoxHeight / lineHeight)) : 0;
    return gfx::TextMeasurer::current()->measure(title, font, kTextBoxWidth, gfx::LineBreakMode::CharWrap, maxLines)
        .size.width;
}

}  // namespace

std::shared_ptr<PopoverView> PopoverView::create(gfx::Point point, std::vector<std::string> titles,
                                                 std::vector<std::string> images, std::int64_t defaultSelect,
                                                 const std::shared_ptr<ui::View>& atToView) {
    auto popover = make<PopoverView>();
    popover->initWithPoint(point, std::move(titles), std::move(images), defaultSelect, atToView);
    return popover;
}

void PopoverView::initWithPoint(gfx::Point point, std::vector<std::string> titles, std::vector<std::string> images,
                                std::int64_t defaultSelect, const std::shared_ptr<ui::View>& atToView) {
    setBackgroundColor(gfx::Color::clear());
    addToSuperV = atToView;
    showPoint = point;
    titleArray = std::move(titles);
    imageArray = std::move(images);
    currentSelect = defaultSelect;
    // The frame depends on the titles, images and point stored above, and both build steps read
    // the bounds it sets, so this order matters.
    setFrame(getViewFrame());
    buildBackground();
    buildTable();
}

gfx::Rect PopoverView::getViewFrame() const {
    double textWidth = 0;
    for (const auto& title : titleArray) textWidth = std::max(textWidth, titleWidth(title));
    if (!titleArray.empty()) textWidth = std::max(textWidth, kMinimumTextWidth);

    // A widest title of 60 counts as 80, so a list without images is 80 + 10 + 40 = 130 wide.
    const double width = textWidth + (hasImages() ? kImageRowExtra : kPlainRowExtra) + kSidePadding;
    double x = std::max(showPoint.x - width / 2, kScreenMargin);
    const double screenWidth = realBounds(ui::Screen::mainScreen()).width();
    // Runs after the left limit and so wins over it when the list is too wide for both. For a
    // width of 130 at x = 300 on a screen 320 wide, 235 + 130 passes 315 and x becomes 185.
    if (x + width > screenWidth - kScreenMargin) x = screenWidth - kScreenMargin - width;
    // Three rows give 132 + 2 + 12 = 146; the table then spans 14 to 144.
    const float height = static_cast<float>(titleArray.size()) * static_cast<float>(kRowHeight) +
                         static_cast<float>(kBottomInset) + static_cast<float>(kPointerArea);
    return {x, showPoint.y, width, height};
}

void PopoverView::buildBackground() {
    const auto background = ui::ImageView::create(bounds());
    background->setImage(gfx::ImageLibrary::shared().imageNamed("live_pop_bg").stretchable(0, kBackgroundTopCap));
    addSubview(background);
}

void PopoverView::buildTable() {
    const gfx::Rect own = bounds();
    tableView = ui::TableView::create({0, kTableTop, own.width(), own.height() - kTableBottomInset - kPointerArea},
                                      ui::TableViewStyle::Plain);
    tableView->setDataSource(sharedAs<PopoverView>());
    tableView->setDelegate(sharedAs<PopoverView>());
    tableView->setBounces(false);
    tableView->setAlwaysBounceHorizontal(false);
    tableView->setAlwaysBounceVertical(false);
    tableView->setShowsHorizontalScrollIndicator(false);
    tableView->setShowsVerticalScrollIndicator(false);
    tableView->setScrollEnabled(false);
    tableView->setScrollsToTop(false);
    tableView->setBackgroundColor(gfx::Color::clear());
    tableView->setSeparatorColor(gfx::Color::white(50.0 / 255.0, 1));
    tableView->setSeparatorInset(kRowInsets);
    addSubview(tableView);
}

long PopoverView::tableViewNumberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(titleArray.size()); }

std::shared_ptr<ui::TableViewCell> PopoverView::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    // A negative row turns into a huge unsigned value, so this one test rejects both ends.
    if (row >= titleArray.size()) return nullptr;
    // A default selection outside the rows, such as -1, leaves every row unmarked.
    const bool selected = indexPath.row == currentSelect;
    // True only when there are as many images as titles, which keeps `imageArray[row]` in range;
    // any other count gives plain rows.
    if (hasImages()) {
        auto cell = table.dequeueReusableCellWithIdentifier(kNormalIdentifier);
        if (!cell) cell = QVTableViewCell::create(ui::TableViewCellStyle::Default, kNormalIdentifier);
        cell->imageView()->setImage(gfx::ImageLibrary::shared().imageNamed(imageArray[row]));
        cell->textLabel()->setFont(AppConfig::sharedManager().fontBigSystem());
        cell->textLabel()->setText(titleArray[row]);
        // Set both ways, because a reused cell still carries the mark of its former row.
        cell->setAccessoryType(selected ? ui::TableViewCellAccessoryType::Checkmark
                                        : ui::TableViewCellAccessoryType::None);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<PopoverCell>(table.dequeueReusableCellWithIdentifier(kCustomIdentifier));
    if (!cell) cell = PopoverCell::create(ui::TableViewCellStyle::Default, kCustomIdentifier);
    cell->cellCheckMark->setHidden(!selected);
    cell->cellTitle->setText(titleArray[row]);
    return cell;
}

void PopoverView::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                            const ui::IndexPath&) {
    cell.setSeparatorInset(kRowInsets);
}

void PopoverView::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, false);
    // Must precede `dismiss`, which reports this value.
    currentSelect = indexPath.row;
    dismiss(true);
}

void PopoverView::show() {
    closing_ = false;
    const auto superview = addToSuperV.lock();
    if (!superview) return;
    const std::weak_ptr<PopoverView> weak = sharedAs<PopoverView>();

    const auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setFrame(ui::Screen::mainScreen().bounds());
    button->setBackgroundColor(gfx::Color::clear());
    button->addTarget(weak, [weak] {
        if (const auto self = weak.lock()) self->dismiss();
    }, ui::ControlEvent::TouchUpInside);
    button->addGestureRecognizer(ui::PanGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->actionPan();
    }));
    handerView = button;
    // The button becomes an owner of the popover, which is why `handerView` is weak: a strong one
    // would close a cycle.
    button->addSubview(sharedAs<PopoverView>());
    superview->addSubview(button);

    // Grow out of the show point: the anchor point sits on it, and the frame is applied again
    // so that the popover keeps its place.
    const gfx::Rect target = getViewFrame();
    // For the point (300, 100) and a frame 130 wide at x = 185 this is (115, 0), so the anchor
    // becomes about (0.88, 0) in units of the size. The paddings keep both divisors above zero.
    const gfx::Point local = convertPointFromView(showPoint, button);
    setFrame(target);
    layer()->setAnchorPoint({local.x / target.width(), local.y / target.height()});
    setFrame(target);

    setAlpha(0);
    // Scaled only after the frame is set, since a frame is not meaningful under a transform other
    // than identity.
    setTransform(gfx::AffineTransform::scale(kStartScale, kStartScale));
    animate(kShowDuration, 0, 0, [weak] {
        if (const auto self = weak.lock()) {
            self->setTransform(gfx::AffineTransform::scale(kOvershootScale, kOvershootScale));
            self->setAlpha(1);
        }
    }, [weak](bool) {
        animate(kSettleDuration, [weak] {
            if (const auto self = weak.lock()) self->setTransform(gfx::AffineTransform::identity());
        });
    });
}

void PopoverView::actionPan() { dismiss(); }

void PopoverView::dismiss(bool animated) {
    // A repeated call reports nothing more; an unanimated one still cuts a running fade short by
    // removing the button at once.
    if (closing_) {
        if (!animated) removeHanderView();
        return;
    }
    // Set before the callback, so that a callback calling `dismiss` returns early instead of
    // reporting again.
    closing_ = true;
    const auto keepAlive = sharedAs<PopoverView>();  // the callback may drop the caller's reference
    if (selectRowAtIndex) {
        // A copy, because the callback may replace `selectRowAtIndex` while it runs, which would
        // destroy the function being executed.
        const SelectRowAtIndex callback = selectRowAtIndex;
        callback(currentSelect);
    }
    if (!animated) {
        removeHanderView();
        return;
    }
    const std::weak_ptr<PopoverView> weak = keepAlive;
    animate(kDismissDuration, [weak] {
        if (const auto self = weak.lock()) {
            self->setTransform(gfx::AffineTransform::scale(kDismissScale, kDismissScale));
            self->setAlpha(0);
        }
    }, [weak](bool) {
        if (const auto self = weak.lock()) self->removeHanderView();
    });
}

void PopoverView::removeHanderView() {
    // The locked pointer keeps the button alive until its removal has returned; nothing happens if
    // the popover was never shown or the button is gone.
    if (const auto button = handerView.lock()) button->removeFromSuperview();
}
