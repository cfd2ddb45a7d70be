/*
 * Shows the delegate's labels as one scrolling row and swaps it, on demand, for a wrapping grid of
 * the same labels. Child views are built by their accessors on first use, so a raw member may be
 * used only after its accessor has run; layout() calls them in such an order. Row buttons are
 * found again by tag until loadBar() clears them. The bar is also its own grid's delegate, so the
 * grid's questions and taps pass through here to the bar's owner. Folding and unfolding share one
 * toggle, which also resizes the bar.
 */
#include "ui/KRTSelectionLabelBar.h"

#include "core/AppConfig.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/scroll/ScrollView.h"
#include "ui/SelectionLabelAlignment.h"
#include "ui/ViewHelpers.h"

namespace {

using BarOp = KRTSelectionLabelBarDelegate::Op;

}  // namespace

void KRTSelectionLabelBar::initWithFrame(const gfx::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(std::nullopt);
    height = kDefaultHeight;
}

// ---- Fields ----

void KRTSelectionLabelBar::setDelegate(const std::weak_ptr<KRTSelectionLabelBarDelegate>& delegate) {
    if (sameReferent(delegate_, delegate)) return;
    delegate_ = delegate;
    loadBar();
}

void KRTSelectionLabelBar::setIsDisplayMenuButton(bool display) {
    isDisplayMenuButton_ = display;
    layout();
}

void KRTSelectionLabelBar::setSelectedIndex(long index) {
    selectedIndex_ = index;
    // Builds the grid if it does not exist yet, so even a first tap in the row can make the
    // delegate supply the grid's views.
    selectionColumnLabel()->setSelectedIndex(index);
}

// ---- Parts, created on first use ----

const std::shared_ptr<KRTSelectionColumnLabel>& KRTSelectionLabelBar::selectionColumnLabel() {
    if (!selectionColumnLabel_) {
        const double width = bounds().width();
        selectionColumnLabel_ = KRTSelectionColumnLabel::create({0, height, width, 0});
        selectionColumnLabel_->setHidden(true);
        addSubview(selectionColumnLabel_);
        // Setting the delegate loads the grid at once, which calls back into this bar before the
        // accessor returns. The member is already assigned by then, so a nested call finds this
        // grid and does not build a second one. The grid keeps the pointer weakly, so bar and grid
        // do not hold each other.
        const std::shared_ptr<KRTSelectionColumnLabelDelegate> self = sharedAs<KRTSelectionLabelBar>();
        selectionColumnLabel_->setDelegate(self);
        // The grid opens only when unfolded: until then it keeps no height.
        selectionColumnLabel_->setFrame({0, height, width, 0});
    }
    return selectionColumnLabel_;
}

const std::shared_ptr<ui::Label>& KRTSelectionLabelBar::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create();
        titleLabel_->setText("切换分类");
        titleLabel_->setTextColor(gfx::Color::rgb255(103, 178, 250));
        titleLabel_->setFont(AppConfig::fontCustomWithSize(15));
        titleLabel_->setHidden(true);
        addSubview(titleLabel_);
    }
    return titleLabel_;
}

const std::shared_ptr<ui::ImageView>& KRTSelectionLabelBar::shadowImageView() {
    if (!shadowImageView_) {
        shadowImageView_ = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("column_shadow"));
        addSubview(shadowImageView_);
    }
    return shadowImageView_;
}

const std::shared_ptr<ui::ScrollView>& KRTSelectionLabelBar::scrollView() {
    if (!scrollView_) {
        scrollView_ = ui::ScrollView::create();
        scrollView_->setBackgroundColor(std::nullopt);
        scrollView_->setShowsHorizontalScrollIndicator(false);
        scrollView_->setShowsVerticalScrollIndicator(false);
        scrollView_->setScrollsToTop(false);
        const std::shared_ptr<ui::ScrollViewDelegate> self = sharedAs<KRTSelectionLabelBar>();
        scrollView_->setDelegate(self);
        addSubview(scrollView_);
    }
    return scrollView_;
}

const std::shared_ptr<ui::Button>& KRTSelectionLabelBar::menuButton() {
    if (!menuButton_) {
        menuButton_ = ui::Button::create(ui::ButtonType::Custom);
        menuButton_->setImage(gfx::ImageLibrary::shared().imageNamed("icon_display_more"), ui::ControlStates::Normal);
        menuButton_->imageView()->setContentMode(ui::ContentMode::ScaleAspectFit);
        // Weak, because the bar holds the button and the button holds this handler.
        const std::weak_ptr<KRTSelectionLabelBar> weakSelf = sharedAs<KRTSelectionLabelBar>();
        menuButton_->addTarget(
            [weakSelf](ui::Control& sender) {
                const auto self = weakSelf.lock();
                if (auto* button = dynamic_cast<ui::Button*>(&sender); self && button)
                    self->onMenuButtonClickAction(*button);
            },
            ui::ControlEvent::TouchUpInside);
        addSubview(menuButton_);
    }
    return menuButton_;
}

// ---- Loading and layout ----

void KRTSelectionLabelBar::reloadData() {
    selectionColumnLabel()->reloadData();
    loadBar();
}

void KRTSelectionLabelBar::loadBar() {
    // Clearing the row is what forces new buttons: layoutRow() reuses whatever button it finds
    // under an index's tag, so changed labels would not show without this.
    removeAllSubviews(*scrollView());
    layout();
}

void KRTSelectionLabelBar::layout() {
    const double width = bounds().width();
    const double rowHeight = commonHeight();
    titleLabel()->setFrame({10, 0, 100, rowHeight});
    // The button goes first: the shadow's x and scrollWidth() below both read its frame. With a
    // bar 320 wide the button is at x 285, the shadow strip at 270 and the row is 320 - 45 = 275
    // wide, ending where the 5-wide strip ends.
    menuButton()->setFrame({width - 35, 0, kMenuButtonWidth, rowHeight});
    shadowImageView()->setFrame({menuButton_->frame().x() - 15, 0, 5, rowHeight});
    menuButton_->setHidden(!isDisplayMenuButton_);
    shadowImageView_->setHidden(!isDisplayMenuButton_);
    scrollView()->setFrame({0, 0, scrollWidth(), rowHeight});
    layoutRow();
}

// Puts the row's buttons end to end and makes their total width the scrollable width. Labels 50,
// 60 and 40 wide give buttons of 60, 70 and 50 at x 0, 60 and 130, and a content width of 180. It
// uses scrollView_ directly, so layout() must have created it first.
void KRTSelectionLabelBar::layoutRow() {
    const auto source = delegate();
    const long count = source ? source->numberOfItemOnSelectionLabelBar(*this) : 0;
    double x = 0;
    for (long i = 0; i < count; ++i) {
        std::shared_ptr<ui::View> button = scrollView_->viewWithTag(kRowTagBase + i);
        if (!button) button = cellForIndex(i);
        const gfx::Size size = button->frame().size;
        // Replaces the origin the button took from the supplied view; only its size counts in the
        // row.
        button->setFrame({x, 0, size.width, size.height});
        x += size.width;
    }
    scrollView_->setContentSize({x, commonHeight()});
}

// Moves the existing buttons without rebuilding them. The grid is not placed here; its frame is
// set when the bar folds or unfolds.
void KRTSelectionLabelBar::layoutSubviews() {
    View::layoutSubviews();
    layout();
}

double KRTSelectionLabelBar::scrollWidth() {
    const double width = bounds().width();
    return isDisplayMenuButton_ ? width - (menuButton()->frame().width() + 20) : width;
}

// The same x that layout() gives the more button: 320 - 25 - 10 = 285 for a bar 320 wide.
double KRTSelectionLabelBar::showMorePointX() const { return bounds().width() - kMenuButtonWidth - 10; }

std::shared_ptr<ui::Button> KRTSelectionLabelBar::cellForIndex(long index) {
    const auto source = delegate();
    std::shared_ptr<ui::View> content = source ? source->selectionLabelBarCellForItemAtIndex(*this, index) : nullptr;
    // A delegate that gives no view gets an empty button: the indices of the others stay right.
    if (!content) content = ui::View::create();
    content->setUserInteractionEnabled(false);
    const gfx::Rect supplied = content->frame();
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundColor(std::nullopt);
    // The button takes the row's height whatever the view's own: a 60 by 18 view gets a 70 by 40
    // button at the default height. The value is fixed here, so after a change of `height` the
    // existing buttons keep the old one until loadBar() rebuilds them.
    button->setFrame({supplied.x(), supplied.y(), supplied.width() + 10, height});
    button->setTag(kRowTagBase + index);
    const std::weak_ptr<KRTSelectionLabelBar> weakSelf = sharedAs<KRTSelectionLabelBar>();
    button->addTarget(
        [weakSelf](ui::Control& sender) {
            if (const auto self = weakSelf.lock()) self->rowButtonTapped(sender.tag());
        },
        ui::ControlEvent::TouchUpInside);
    button->addSubview(content);
    const long code = source && source->responds(BarOp::SelectionLabelBarAlignmentForItemAtIndex)
                          ? source->selectionLabelBarAlignmentForItemAtIndex(*this, index)
                          : 0;
    alignSelectionLabel(*content, button->bounds().size, code);
    scrollView()->addSubview(button);
    return button;
}

// ---- Taps ----

void KRTSelectionLabelBar::rowButtonTapped(long tag) {
    const long index = tag - kRowTagBase;
    // The bar and its grid both hold the new selection before the delegate hears of the tap.
    setSelectedIndex(index);
    const auto source = delegate();
    if (source && source->responds(BarOp::SelectionLabelBarDidClickedButtonAtIndex))
        source->selectionLabelBarDidClickedButtonAtIndex(*this, index);
}

// Toggles between row and grid, with the button's selected state as the record of which is open.
// isUnfoldMenuItems is set to match it, and close() relies on that.
void KRTSelectionLabelBar::onMenuButtonClickAction(ui::Button& button) {
    const auto& grid = selectionColumnLabel();
    const bool wasSelected = button.isSelected();
    // An open grid was selected, so the old state is directly the new hidden flag for both the
    // grid and the caption.
    grid->setHidden(wasSelected);
    titleLabel()->setHidden(wasSelected);

    const bool unfolded = !wasSelected;
    button.setSelected(unfolded);
    isUnfoldMenuItems = unfolded;
    scrollView()->setHidden(unfolded);

    const gfx::Rect own = frame();
    // The height goes back to zero before any layout, so a folded grid adds nothing to the bar,
    // and neither does an unfolded one without items, whose layout() returns before setting a
    // height. The current width is set here too, because the grid wraps by it.
    grid->setFrame({0, height, own.width(), 0});
    if (unfolded) grid->layout();
    // With a row 40 high and two grid rows of 25, the grid is 5 + 25 + 5 + 25 + 5 = 65 high and
    // the bar becomes 105; folding brings it back to 40.
    setFrame({own.x(), own.y(), own.width(), height + grid->frame().height()});

    // Called last, so the handler sees the final frame and fold state.
    if (onClickedMenuHandler_) {
        // A copy: the handler may replace itself.
        const MenuHandler handler = onClickedMenuHandler_;
        handler(*this);
    }
}

void KRTSelectionLabelBar::close() {
    // The action is a toggle, so without this test close() would open a folded bar.
    if (isUnfoldMenuItems) onMenuButtonClickAction(*menuButton());
}

// ---- The grid's questions ----

long KRTSelectionLabelBar::numberOfItemOnSelectionColumnLabel(KRTSelectionColumnLabel& column) {
    const auto source = delegate();
    // Passing the grid instead of this bar lets the delegate tell which of the two is asking.
    return source ? source->numberOfItemOnSelectionLabelBar(column) : 0;
}

std::shared_ptr<ui::View> KRTSelectionLabelBar::selectionColumnLabelCellForItemAtIndex(KRTSelectionColumnLabel& column,
                                                                                       long index) {
    const auto source = delegate();
    // Null is allowed: the grid puts an empty view in its place.
    return source ? source->selectionLabelBarCellForItemAtIndex(column, index) : nullptr;
}

std::optional<double> KRTSelectionLabelBar::selectionColumnLabelHeightOfItemAtIndex(KRTSelectionColumnLabel&, long) {
    // Fixed, whatever the view's own height, so grid rows follow each other every 25 + 5 = 30
    // points.
    return kGridItemHeight;
}

long KRTSelectionLabelBar::selectionColumnLabelAlignmentForItemAtIndex(KRTSelectionColumnLabel& column, long index) {
    const auto source = delegate();
    return source ? source->selectionLabelBarAlignmentForItemAtIndex(column, index) : 0;
}

void KRTSelectionLabelBar::selectionColumnLabelDidClickedButtonAtIndex(KRTSelectionColumnLabel&, long index) {
    const auto source = delegate();
    // Unlike the questions above, the tap is reported with this bar as the sender, just as a tap
    // in the row is.
    if (source && source->responds(BarOp::SelectionLabelBarDidClickedButtonAtIndex))
        source->selectionLabelBarDidClickedButtonAtIndex(*this, index);
}
