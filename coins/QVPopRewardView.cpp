#include "coins/QVPopRewardView.h"

#include "coins/QVPopRewardViewDelegate.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/app/ApplicationNotifications.h"
#include "ui/QVPopAnimation.h"

namespace {

constexpr int kRewardColumns = 3;
constexpr double kPanelButtonWidth = 60;
constexpr double kPanelButtonHeight = 30;
constexpr double kPanelEdge = 10;
constexpr double kButtonGap = 15;
constexpr double kBottomMargin = 5;
// The two buttons take no touches for this long after a tap.
constexpr double kButtonGuard = 0.5;
constexpr double kLinkGap = 6;

const gfx::Color& selectedRed() {
    static const gfx::Color red = gfx::Color::rgb255(255, 70, 70);
    return red;
}

const gfx::Color& lineGrey() {
    static const gfx::Color grey = gfx::Color::rgb255(207, 207, 207);
    return grey;
}

}  // namespace

void QVPopRewardView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(gfx::Color::white(1));
    const std::weak_ptr<QVPopRewardView> weakSelf = sharedAs<QVPopRewardView>();
    rewardButton = ui::Button::create(gfx::Rect{0, 0, kPanelButtonWidth, kPanelButtonHeight});
    rewardButton->setTitle("打赏", ui::ControlStates::Normal);
    rewardButton->setBackgroundColor(selectedRed());
    rewardButton->layer()->setCornerRadius(6);
    rewardButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->guardedTap(self->rewardButton, &QVPopRewardView::rewardButtonTapped);
    }, ui::ControlEvent::TouchUpInside);
    rankButton = ui::Button::create(gfx::Rect{0, 0, kPanelButtonWidth, kPanelButtonHeight});
    rankButton->setTitle("排行", ui::ControlStates::Normal);
    rankButton->setTitleColor(lineGrey(), ui::ControlStates::Normal);
    rankButton->layer()->setCornerRadius(6);
    rankButton->layer()->setBorderWidth(0.5);
    rankButton->layer()->setBorderColor(lineGrey());
    rankButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->guardedTap(self->rankButton, &QVPopRewardView::rankButtonTapped);
    }, ui::ControlEvent::TouchUpInside);
    sumWordLabel = ui::Label::create();
    sumWordLabel->setFont(gfx::Font::systemFont(15));
    sumWordLabel->setTextColor(selectedRed());
    sumLabel = ui::Label::create();
    sumLabel->setFont(gfx::Font::systemFont(15));
    sumLabel->setTextColor(gfx::Color::white(0.2));
    linkView = ui::View::create();
    linkView->setBackgroundColor(lineGrey());
    addSubview(linkView);
    for (const auto& part : {rewardButton, rankButton}) addSubview(part);
    // The grid follows the width the interface turns to.
    fnd::NotificationCenter::defaultCenter().addObserver(
        this, ui::kApplicationDidChangeStatusBarOrientationNotification, [weakSelf](const fnd::Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->rebuildGrid();
                self->placeControls();
            }
        });
    addSubview(sumWordLabel);
    addSubview(sumLabel);
    placeControls();
}

QVPopRewardView::~QVPopRewardView() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void QVPopRewardView::setRewardModel(QVRewardModel model, const Completed& completed) {
    rewardModel_ = std::move(model);
    // A kept selection beyond the new amounts would tip nothing: back to the first amount.
    if (selectedIndex_ >= static_cast<long>(rewardModel_.reward_list.size())) selectedIndex_ = 0;
    sumWordLabel->setText(rewardModel_.remain_sum_word);
    sumLabel->setText(rewardModel_.remain_sum);
    rebuildGrid();
    placeControls();
    if (completed) {
        const gfx::Rect now = frame();
        const double height = kGridTopInset + gridHeight() + kButtonGap + kPanelButtonHeight + kBottomMargin;
        completed(*this, {now.origin.x, now.origin.y, now.size.width, height});
    }
}

void QVPopRewardView::resetRemainSum(const std::string& sum) {
    sumLabel->setText(sum);
    placeControls();
}

double QVPopRewardView::gridHeight() const {
    const auto rows = (static_cast<long>(cells_.size()) + kRewardColumns - 1) / kRewardColumns;
    return static_cast<double>(rows) * kCellHeight;
}

void QVPopRewardView::rebuildGrid() {
    for (const auto& cell : cells_) cell->removeFromSuperview();
    cells_.clear();
    std::vector<std::string> titles;
    for (const auto& amount : rewardModel_.reward_list) titles.push_back(amount.name);
    titles.push_back(rewardModel_.custom);
    const double cellWidth = bounds().size.width / kRewardColumns;
    const std::weak_ptr<QVPopRewardView> weakSelf = sharedAs<QVPopRewardView>();
    for (std::size_t index = 0; index < titles.size(); ++index) {
        const double x = static_cast<double>(index % kRewardColumns) * cellWidth;
        const double y = kGridTopInset + static_cast<double>(index / kRewardColumns) * kCellHeight;
        auto cell = ui::Button::create(gfx::Rect{x + 5, y + 5, cellWidth - 10, kCellHeight - 10});
        cell->setTitle(titles[index], ui::ControlStates::Normal);
        cell->titleLabel()->setFont(gfx::Font::systemFont(14));
        cell->layer()->setBorderWidth(0.5);
        cell->layer()->setCornerRadius(15);
        const long tapped = static_cast<long>(index);
        cell->addTarget(weakSelf, [weakSelf, tapped] {
            if (const auto self = weakSelf.lock()) self->cellTapped(tapped);
        }, ui::ControlEvent::TouchUpInside);
        addSubview(cell);
        cells_.push_back(std::move(cell));
    }
    paintSelection();
}

void QVPopRewardView::paintSelection() {
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        const auto& colour = static_cast<long>(index) == selectedIndex_ ? selectedRed() : lineGrey();
        cells_[index]->setTitleColor(colour, ui::ControlStates::Normal);
        cells_[index]->layer()->setBorderColor(colour);
    }
}

void QVPopRewardView::placeControls() {
    const double width = bounds().size.width;
    const double top = kGridTopInset + gridHeight() + kButtonGap;
    rewardButton->setFrame({width - kPanelEdge - kPanelButtonWidth, top, kPanelButtonWidth, kPanelButtonHeight});
    rankButton->setFrame({width - 2 * kPanelEdge - 2 * kPanelButtonWidth, top, kPanelButtonWidth, kPanelButtonHeight});
    const gfx::Size word = sumWordLabel->sizeThatFits({width, kPanelButtonHeight});
    sumWordLabel->setFrame({kPanelEdge, top, word.width, kPanelButtonHeight});
    sumLabel->setFrame({kPanelEdge + word.width, top, width / 2, kPanelButtonHeight});
    linkView->setFrame({0, kGridTopInset + gridHeight() + kLinkGap - 0.5, width, 0.5});
}

void QVPopRewardView::cellTapped(long index) {
    // Only amounts can be selected; the extra cell only reports its tap.
    if (index < static_cast<long>(rewardModel_.reward_list.size())) {
        selectedIndex_ = index;
        paintSelection();
    }
    const auto delegate = delegate_.lock();
    if (delegate && delegate->responds(QVPopRewardViewDelegate::Op::DidClickedButtonAtIndex))
        delegate->popRewardViewDidClickedButtonAtIndex(*this, index);
}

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
        if (const auto window = ui::Window::keyWindow()) {
            window->addSubview(sharedAs<QVPopRewardView>());
            isAdd = true;
        }
    }
    QVPopAnimation::popAnimationOnView(sharedAs<QVPopRewardView>());
    shown_ = true;
}

void QVPopRewardView::dismiss() {
    if (!shown_) return;
    shown_ = false;
    ++dismissCount_;
    QVPopAnimation::dismissOnView(sharedAs<QVPopRewardView>());
}
