/*
 * Lays out and runs the tipping panel: a grid of amounts above a row with the balance and two
 * buttons. A new model refills the grid, corrects the selection and then places the controls
 * again, since their positions follow from the grid's height. Taps update the selection where
 * needed and go on to the weakly held delegate, if it says it responds. The count of cells, the
 * grid's height and the title lookup all rest on the same rule of one extra cell after the
 * amounts, so they must change together.
 */
#include "coins/QVPopRewardView.h"

#include "coins/QVPopRewardViewCell.h"
#include "coins/QVPopRewardViewDelegate.h"
#include "coins/RewardColours.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "platform/ui/collection/CollectionView.h"
#include "platform/ui/collection/CollectionViewFlowLayout.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"
#include "ui/QVLabel.h"
#include "ui/QVPopAnimation.h"

namespace {

// Sets both the cell width and the number of rows behind the grid's height.
constexpr int kRewardColumns = 3;
constexpr double kPanelButtonWidth = 60;
constexpr double kPanelButtonHeight = 30;
// Used as the margin at the panel's sides and as the space between the two buttons.
constexpr double kPanelEdge = 10;
constexpr double kButtonGap = 15;
constexpr double kBottomMargin = 5;
// The grid's height before the first model.
constexpr double kFirstGridHeight = 100;
// The two buttons take no touches for this long after a tap.
constexpr double kButtonGuard = 0.5;
// Distance from the grid down to the lower edge of the thin line; it has to stay below
// `kButtonGap` for the line to lie above the buttons.
constexpr double kLinkGap = 6;

}  // namespace

void QVPopRewardView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::white(1));
    // The handlers hold the panel weakly: the panel owns the buttons, so a strong capture would
    // form a cycle and keep it alive.
    const std::weak_ptr<QVPopRewardView> weakSelf = sharedAs<QVPopRewardView>();
    makeGrid();
    // Only the size counts here; `placeControls` sets the position at the end of this method.
    rewardButton = ui::Button::create(gfx::Rect{0, 0, kPanelButtonWidth, kPanelButtonHeight});
    rewardButton->setTitle("打赏", ui::ControlStates::Normal);
    rewardButton->titleLabel()->setFont(gfx::Font::systemFont(15));
    rewardButton->setBackgroundColor(rewardRed());
    rewardButton->layer()->setCornerRadius(6);
    rewardButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->guardedTap(self->rewardButton, &QVPopRewardView::rewardButtonTapped);
    }, ui::ControlEvent::TouchUpInside);
    rankButton = ui::Button::create(gfx::Rect{0, 0, kPanelButtonWidth, kPanelButtonHeight});
    rankButton->setTitle("排行", ui::ControlStates::Normal);
    rankButton->setTitleColor(rewardGrey(), ui::ControlStates::Normal);
    rankButton->titleLabel()->setFont(gfx::Font::systemFont(15));
    rankButton->layer()->setCornerRadius(6);
    rankButton->layer()->setBorderWidth(0.5);
    rankButton->layer()->setBorderColor(rewardGrey());
    rankButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->guardedTap(self->rankButton, &QVPopRewardView::rankButtonTapped);
    }, ui::ControlEvent::TouchUpInside);
    linkView = ui::View::create();
    linkView->setBackgroundColor(rewardGrey());
    addSubview(linkView);
    for (const auto& part : {rewardButton, rankButton}) addSubview(part);
    // The grid follows the width the interface turns to.
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, ui::kApplicationDidChangeStatusBarOrientationNotification, [weakSelf](const fnd::Notification&) {
            // Reloading makes the grid ask for its cell sizes again, which are a third of its
            // current width.
            if (const auto self = weakSelf.lock()) self->collectionView->reloadData();
        });
    placeControls();
}

void QVPopRewardView::makeGrid() {
    auto layout = ui::CollectionViewFlowLayout::create();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::Vertical);
    // Both spacings are zero so that three cells of a third of the width fill a row and the rows
    // add up to the height that `gridHeight` reckons.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset({kGridTopInset, 0, 0, 0});
    collectionView = ui::CollectionView::create({0, 0, bounds().size.width, kFirstGridHeight}, layout);
    collectionView->setBackgroundColor(gfx::Color::clear());
    collectionView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    collectionView->registerCellClass<QVPopRewardViewCell>(QVPopRewardViewCell::kReuseIdentifier);
    const auto self = sharedAs<QVPopRewardView>();
    collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(
        std::static_pointer_cast<ui::CollectionViewDelegateFlowLayout>(self)));
    addSubview(collectionView);
}

// Creates the labels once, on the first model. Until then `placeControls` stops before them and
// `resetRemainSum` does nothing.
void QVPopRewardView::makeBalanceLabels() {
    if (sumWordLabel) return;
    sumWordLabel = ui::Label::create();
    sumWordLabel->setFont(gfx::Font::systemFont(15));
    sumWordLabel->setTextColor(rewardRed());
    sumLabel = QVLabel::create();
    sumLabel->setFont(gfx::Font::systemFont(15));
    sumLabel->setTextColor(gfx::Color::white(0.2));
    addSubview(sumWordLabel);
    addSubview(sumLabel);
}

// The observer was registered under the raw `this`, so it has to be removed before the object
// goes.
QVPopRewardView::~QVPopRewardView() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// The order matters: the selection is corrected before the grid reloads, and the labels get their
// texts before the last placement, which measures them. The panel's own frame is not changed here;
// `completed` receives the fitting one.
void QVPopRewardView::setRewardModel(QVRewardModel model, const Completed& completed) {
    rewardModel_ = std::move(model);
    modelSet_ = true;
    // A kept selection beyond the new amounts would tip nothing: back to the first amount.
    if (selectedIndex_ >= static_cast<long>(rewardModel_.reward_list.size())) selectedIndex_ = 0;
    collectionView->reloadData();
    placeControls();
    makeBalanceLabels();
    sumWordLabel->setText(rewardModel_.remain_sum_word);
    sumLabel->setText(rewardModel_.remain_sum);
    placeControls();
    if (completed) {
        const gfx::Rect now = frame();
        // The height ends just below the buttons. Five amounts make a grid 85 high, so the buttons
        // run from 100 to 130 and the panel is 135 high.
        completed(*this, {now.origin.x, now.origin.y, now.size.width, rewardButton->frame().maxY() + kBottomMargin});
    }
}

void QVPopRewardView::resetRemainSum(const std::string& sum) {
    // Before the first model there is no label, and the new figure is dropped.
    if (!sumLabel) return;
    sumLabel->setText(sum);
    placeControls();
}

double QVPopRewardView::gridHeight() const {
    if (!modelSet_) return kFirstGridHeight;
    const long cells = static_cast<long>(rewardModel_.reward_list.size()) + 1;
    // Rounds up to whole rows: six amounts and the extra cell are 7 cells, (7 + 2) / 3 = 3 rows,
    // so the height is 5 + 3 * 40 = 125.
    const long rows = (cells + kRewardColumns - 1) / kRewardColumns;
    return kGridTopInset + static_cast<double>(rows) * kCellHeight;
}

long QVPopRewardView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(rewardModel_.reward_list.size()) + 1;
}

std::shared_ptr<ui::CollectionViewCell> QVPopRewardView::collectionViewCellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVPopRewardViewCell>(
        view.dequeueReusableCellWithReuseIdentifier(QVPopRewardViewCell::kReuseIdentifier, indexPath));
    if (!cell) return cell;
    const auto index = static_cast<std::size_t>(indexPath.item());
    // The index just past the amounts is the extra cell, which takes its title from `custom`.
    const std::string& title = index < rewardModel_.reward_list.size() ? rewardModel_.reward_list[index].name
                                                                       : rewardModel_.custom;
    // Cells are reused, so the title and the chosen state are set each time.
    cell->setTitle(title, indexPath.item() == selectedIndex_);
    return cell;
}

void QVPopRewardView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    cellTapped(indexPath.item());
}

gfx::Size QVPopRewardView::collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& view,
                                                                     ui::CollectionViewFlowLayout&, const ui::IndexPath&) {
    return {view.bounds().size.width / kRewardColumns, kCellHeight};
}

// Needs the grid, both buttons and the line to exist. At a width of 320 the tip button starts at
// 250 and the ranking button at 180, which leaves 10 between them.
void QVPopRewardView::placeControls() {
    const double width = bounds().size.width;
    const double grid = gridHeight();
    collectionView->setFrame({0, 0, width, grid});
    const double top = grid + kButtonGap;
    rewardButton->setFrame({width - kPanelEdge - kPanelButtonWidth, top, kPanelButtonWidth, kPanelButtonHeight});
    rankButton->setFrame({width - 2 * kPanelEdge - 2 * kPanelButtonWidth, top, kPanelButtonWidth, kPanelButtonHeight});
    linkView->setFrame({0, grid + kLinkGap - 0.5, width, 0.5});
    if (!sumWordLabel) return;
    // The caption is measured so that the figure starts right where it ends; a changed text
    // therefore needs a new placement.
    const gfx::Size word = sumWordLabel->sizeThatFits({width, kPanelButtonHeight});
    sumWordLabel->setFrame({kPanelEdge, top, word.width, kPanelButtonHeight});
    sumLabel->setFrame({kPanelEdge + word.width, top, width / 2, kPanelButtonHeight});
}

// The selection changes before the delegate is told, so `selectedIndex()` already gives the new
// amount inside the callback.
void QVPopRewardView::cellTapped(long index) {
    // Only amounts can be selected; the extra cell only reports its tap.
    if (index < static_cast<long>(rewardModel_.reward_list.size())) {
        selectedIndex_ = index;
        collectionView->reloadData();
    }
    const auto delegate = delegate_.lock();
    if (delegate && delegate->responds(QVPopRewardViewDelegate::Op::DidClickedButtonAtIndex))
        delegate->popRewardViewDidClickedButtonAtIndex(*this, index);
}

// Touches are switched off before the action runs, so a second quick tap cannot repeat it. The
// delayed block holds the button weakly and does nothing if it is gone by then.
void QVPopRewardView::guardedTap(const std::shared_ptr<ui::Button>& button, void (QVPopRewardView::*action)()) {
    button->setUserInteractionEnabled(false);
    (this->*action)();
    const std::weak_ptr<ui::Button> weakButton = button;
    fnd::RunLoop::main().postAfter(kButtonGuard, [weakButton] {
        if (const auto again = weakButton.lock()) again->setUserInteractionEnabled(true);
    });
}

void QVPopRewardView::rewardButtonTapped() {
    // Without an amount there is nothing to tip.
    if (rewardModel_.reward_list.empty()) return;
    const auto delegate = delegate_.lock();
    if (delegate && delegate->responds(QVPopRewardViewDelegate::Op::DidClickedRewardButtonActionWithSelectedIndex))
        delegate->popRewardViewDidClickedRewardButtonActionWithSelectedIndex(*this, selectedIndex_);
}

void QVPopRewardView::rankButtonTapped() {
    const auto delegate = delegate_.lock();
    if (delegate && delegate->responds(QVPopRewardViewDelegate::Op::DidClickedRankButtonAction))
        delegate->popRewardViewDidClickedRankButtonAction(*this, rankButton);
}

void QVPopRewardView::show() {
    if (!isAdd) {
        // Without a key window `isAdd` stays false, and the next call tries to add the panel
        // again.
        if (const auto window = ui::Window::keyWindow()) {
            window->addSubview(sharedAs<QVPopRewardView>());
            isAdd = true;
        }
    }
    QVPopAnimation::popAnimationOnView(sharedAs<QVPopRewardView>());
    shown_ = true;
}

void QVPopRewardView::dismiss() {
    // A repeated call returns here, so the count grows only once for each showing. `isAdd` is left
    // set, and a later `show` only animates the panel.
    if (!shown_) return;
    shown_ = false;
    ++dismissCount_;
    QVPopAnimation::dismissOnView(sharedAs<QVPopRewardView>());
}
