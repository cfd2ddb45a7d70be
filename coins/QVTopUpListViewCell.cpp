/*
 * Builds one row of the order history, fills it from a model and places its parts by hand.
 * initWithStyle creates the views, setTopUpListModel replaces what they show and asks for a layout
 * pass, and layoutSubviews computes the frames from the content view's size and the measured text
 * heights. The cell keeps a copy of its model, so a tap on the pay button can hand the cell itself
 * to clickPaymentBlock and the receiver reads the order from it.
 */
#include "coins/QVTopUpListViewCell.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

constexpr double kOrderRowEdge = 8;
constexpr double kOrderRowHalfGap = 2;  // the date and the time lie 4 apart around the row's centre
constexpr double kOrderRowDateColumn = 84;
constexpr double kOrderRowCoinWidth = 15;
constexpr double kOrderRowCoinHeight = 20;
constexpr double kOrderRowStatusImageSide = 20;
constexpr double kOrderRowStatusColumn = 88;
constexpr double kOrderRowButtonWidth = 40;
constexpr double kOrderRowButtonHeight = 25;

std::shared_ptr<ui::Label> orderGreyLabel() {
    auto label = ui::Label::create();
    label->setFont(gfx::Font::systemFont(13));
    label->setTextColor(gfx::Color::lightGray());
    return label;
}

std::shared_ptr<QVLabel> orderTextLabel() {
    auto label = QVLabel::create();
    label->setFont(gfx::Font::systemFont(14));
    return label;
}

}  // namespace

void QVTopUpListViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    paymentButton = ui::Button::create(gfx::Rect{0, 0, kOrderRowButtonWidth, kOrderRowButtonHeight});
    paymentButton->setTitle("完成", ui::ControlStates::Normal);
    paymentButton->setTitleColor(gfx::Color::lightGray(), ui::ControlStates::Normal);
    paymentButton->titleLabel()->setFont(gfx::Font::systemFont(13));
    paymentButton->layer()->setCornerRadius(4);
    paymentButton->layer()->setBorderWidth(0.5);
    paymentButton->layer()->setBorderColor(gfx::Color::lightGray());
    // The cell owns the button and the button keeps this handler, so a strong pointer here would
    // hold the cell in a cycle.
    const std::weak_ptr<QVTopUpListViewCell> weakSelf = sharedAs<QVTopUpListViewCell>();
    paymentButton->addTarget(weakSelf, [weakSelf](ui::Control& button) {
        if (const auto self = weakSelf.lock()) self->clickPaymentAction(static_cast<ui::Button&>(button));
    }, ui::ControlEvent::TouchUpInside);
    dateLabel = orderGreyLabel();
    timeLabel = orderGreyLabel();
    coinImageView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("icon_coin"));
    sumLabel = orderTextLabel();
    orderNumberLabel = orderTextLabel();
    statusImageView = ui::ImageView::create();
    statusImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    statusLabel = orderGreyLabel();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             dateLabel, timeLabel, coinImageView, sumLabel, orderNumberLabel, statusImageView, statusLabel, paymentButton})
        contentView()->addSubview(view);
}

void QVTopUpListViewCell::setTopUpListModel(const QVTopUpListModel& model) {
    topUpListModel_ = model;
    dateLabel->setText(model.date);
    timeLabel->setText(model.time);
    sumLabel->setText(model.sum);
    orderNumberLabel->setText(model.orderNo);
    statusLabel->setText(model.status);
    statusImageView->setImage(model.statusImg);
    // Set in both directions on each call, because a reused cell may still carry the previous
    // order's state.
    paymentButton->setHidden(model.isCompleted);
    setNeedsLayout();
}

void QVTopUpListViewCell::clickPaymentAction(ui::Button& button) {
    // Calling an empty std::function throws, so a cell without a block ignores the tap.
    if (clickPaymentBlock) clickPaymentBlock(*this, button);
}

void QVTopUpListViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    const double middle = size.height / 2;
    // 84 - 8 = 76, so the date column ends exactly where the coin begins.
    const double dateWidth = kOrderRowDateColumn - kOrderRowEdge;
    const double dateHeight = dateLabel->sizeThatFits(size).height;
    dateLabel->setFrame({kOrderRowEdge, middle - kOrderRowHalfGap - dateHeight, dateWidth, dateHeight});
    timeLabel->setFrame({kOrderRowEdge, middle + kOrderRowHalfGap, dateWidth, timeLabel->sizeThatFits(size).height});
    paymentButton->setFrame({size.width - kOrderRowEdge - kOrderRowButtonWidth, middle - kOrderRowButtonHeight / 2, kOrderRowButtonWidth, kOrderRowButtonHeight});
    // Counted from the right edge: margin, button, gap, then the status column. At a width of 320
    // that is 320 - 8 - 40 - 8 - 88 = 176.
    const double statusX = size.width - kOrderRowEdge - kOrderRowButtonWidth - kOrderRowEdge - kOrderRowStatusColumn;
    statusImageView->setFrame({statusX, middle - kOrderRowStatusImageSide / 2, kOrderRowStatusImageSide, kOrderRowStatusImageSide});
    const double statusTextX = statusX + kOrderRowStatusImageSide + 4;
    const double statusHeight = statusLabel->sizeThatFits(size).height;
    // The text gets what the picture leaves of the status column: 176 + 88 - 200 = 64 at a width
    // of 320.
    statusLabel->setFrame({statusTextX, middle - statusHeight / 2, std::max(0.0, statusX + kOrderRowStatusColumn - statusTextX),
                           statusHeight});
    // The coins beside the coin above the row's centre, the order number under them.
    const double coinX = kOrderRowDateColumn;
    const double textX = coinX + kOrderRowCoinWidth + 4;
    // The sum gets the space between the coin and the status column: 176 - 8 - 103 = 65 at a width
    // of 320. In a very narrow row the difference turns negative, and max keeps the width at 0.
    const double textWidth = std::max(0.0, statusX - kOrderRowEdge - textX);
    const double sumHeight = sumLabel->sizeThatFits(size).height;
    coinImageView->setFrame({coinX, middle - kOrderRowHalfGap - kOrderRowCoinHeight, kOrderRowCoinWidth, kOrderRowCoinHeight});
    // Centres the sum on the coin. In a row 70 high the coin spans 13 to 33; a text 18 high starts
    // at 35 - 2 - 19 = 14 and shares the centre 23.
    sumLabel->setFrame({textX, middle - kOrderRowHalfGap - (kOrderRowCoinHeight + sumHeight) / 2, textWidth, sumHeight});
    orderNumberLabel->setFrame({coinX, middle + kOrderRowHalfGap, std::max(0.0, statusX - kOrderRowEdge - coinX),
                                orderNumberLabel->sizeThatFits(size).height});
}
