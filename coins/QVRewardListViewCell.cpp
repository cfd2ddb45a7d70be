/*
 * Builds a row of the tipping history and places its parts around the row's vertical middle.
 * setRewardListModel fills the labels and asks for layout, and layoutSubviews then works from both
 * edges inwards, so that the title and date share what the mark, the sum and the coin picture
 * leave between them. initWithStyle makes the views and has to run before either.
 */
#include "coins/QVRewardListViewCell.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/QVLabel.h"

namespace {

constexpr double kListEdge = 8;
constexpr double kListCoinWidth = 20;
constexpr double kListCoinHeight = 25;
constexpr double kTitleGap = 2;
constexpr double kDateGap = 4;
constexpr double kSumGap = 4;

std::shared_ptr<QVLabel> rowLabel() {
    auto label = QVLabel::create();
    label->setFont(gfx::Font::systemFont(14));
    return label;
}

}  // namespace

void QVRewardListViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    iconImageView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("icon_shang"));
    rewardCoinImageView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("icon_coin"));
    rewardTitleLabel = rowLabel();
    rewardDateLabel = rowLabel();
    rewardSumLabel = rowLabel();
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             iconImageView, rewardTitleLabel, rewardDateLabel, rewardSumLabel, rewardCoinImageView})
        contentView()->addSubview(view);
}

void QVRewardListViewCell::setRewardListModel(const QVRewardListModel& model) {
    rewardListModel_ = model;
    rewardTitleLabel->setAttributedText(model.title);
    rewardDateLabel->setText(model.date);
    rewardSumLabel->setText(model.sum);
    setNeedsLayout();
}

void QVRewardListViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    const double middle = size.height / 2;
    const gfx::Size icon = iconImageView->sizeThatFits(size);
    iconImageView->setFrame({kListEdge, middle - icon.height / 2, icon.width, icon.height});
    const double textX = kListEdge + icon.width + kListEdge;
    // In a row 320 wide the coin picture starts at 320 - 8 - 20 = 292, and a sum 30 wide then
    // starts at 292 - 4 - 30 = 258.
    const double coinX = size.width - kListEdge - kListCoinWidth;
    rewardCoinImageView->setFrame({coinX, middle - kListCoinHeight / 2, kListCoinWidth, kListCoinHeight});
    const gfx::Size sum = rewardSumLabel->sizeThatFits(size);
    rewardSumLabel->setFrame({coinX - kSumGap - sum.width, middle - sum.height / 2, sum.width, sum.height});
    // The sum's frame must be set before this reads it. With the sum at 258 and the text from 40,
    // the texts get 258 - 8 - 40 = 210; a longer sum narrows them, down to 0 but not below.
    const double textWidth = std::max(0.0, rewardSumLabel->frame().origin.x - kListEdge - textX);
    const gfx::Size title = rewardTitleLabel->sizeThatFits({textWidth, size.height});
    // The title ends 2 above the icon's centre; the date starts 4 below the title.
    rewardTitleLabel->setFrame({textX, middle - kTitleGap - title.height, textWidth, title.height});
    const gfx::Size date = rewardDateLabel->sizeThatFits({textWidth, size.height});
    rewardDateLabel->setFrame({textX, middle - kTitleGap + kDateGap, textWidth, date.height});
}
