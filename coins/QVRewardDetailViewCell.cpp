/*
 * Builds and lays out the head row of a tip's detail. Setting a model only stores it, fills the
 * two labels and asks for layout; the frames are worked out later in layoutSubviews, since both
 * text heights depend on the model. initWithStyle has to run first, because the other methods use
 * the views it makes without checking them.
 */
#include "coins/QVRewardDetailViewCell.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

constexpr double kDetailEdge = 8;
constexpr double kDetailCoinWidth = 20;
constexpr double kDetailCoinHeight = 25;

}  // namespace

void QVRewardDetailViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    iconImageView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("icon_coin"));
    sumLabel = QVLabel::create();
    sumLabel->setFont(gfx::Font::boldSystemFont(36));
    contentLabel = QVLabel::create();
    contentLabel->setFont(gfx::Font::systemFont(14));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{iconImageView, sumLabel, contentLabel})
        contentView()->addSubview(view);
}

void QVRewardDetailViewCell::setDetailModel(const QVRewardDetailModel& model) {
    detailModel_ = model;
    sumLabel->setText(model.sum);
    contentLabel->setAttributedText(model.content);
    setNeedsLayout();
}

void QVRewardDetailViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    const double middle = size.height / 2;
    iconImageView->setFrame({kDetailEdge, middle - kDetailCoinHeight / 2, kDetailCoinWidth, kDetailCoinHeight});
    const double sumX = kDetailEdge + kDetailCoinWidth + kDetailEdge;
    const gfx::Size sum = sumLabel->sizeThatFits(size);
    // The figure starts at 8 + 20 + 8 = 36 and ends 8 before the right edge, so a row 320 wide
    // gives it 276; max keeps the width from going negative in a very narrow row.
    sumLabel->setFrame({sumX, middle - sum.height / 2, std::max(0.0, size.width - sumX - kDetailEdge), sum.height});
    const gfx::Size content = contentLabel->sizeThatFits({size.width - 2 * kDetailEdge, size.height});
    contentLabel->setFrame({kDetailEdge, size.height - kDetailEdge - content.height, size.width - 2 * kDetailEdge, content.height});
}
