/*
 * Builds and lays out the head row of an order's detail in three bands: status at the top, coins
 * around the vertical middle, paid amount at the bottom. The subviews are made once at
 * initialisation; setTopUpDetailModel then only swaps their content and asks for a new layout,
 * which measures the texts again.
 */
#include "coins/QVTopUpDetailViewCell.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

constexpr double kOrderHeadEdge = 8;
constexpr double kOrderHeadStatusSide = 25;
constexpr double kOrderHeadCoinWidth = 20;
constexpr double kOrderHeadCoinHeight = 25;

std::shared_ptr<QVLabel> orderHeadLabel(const gfx::Font& font) {
    auto made = QVLabel::create();
    made->setFont(font);
    return made;
}

}  // namespace

void QVTopUpDetailViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    iconImageView = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("icon_coin"));
    statusImageView = ui::ImageView::create();
    statusImageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    statusLabel = orderHeadLabel(gfx::Font::systemFont(14));
    sumLabel = orderHeadLabel(gfx::Font::boldSystemFont(24));
    contentLabel = orderHeadLabel(gfx::Font::systemFont(14));
    // The list's type is spelled out because image views and labels have different pointer types,
    // which a bare braced list could not deduce.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{statusImageView, statusLabel, iconImageView,
                                                                             sumLabel, contentLabel})
        contentView()->addSubview(view);
}

void QVTopUpDetailViewCell::setTopUpDetailModel(const QVTopUpDetailModel& model) {
    topUpDetailModel_ = model;
    statusImageView->setImage(model.statusImg);
    statusLabel->setText(model.status);
    sumLabel->setText(model.sum);
    contentLabel->setAttributedText(model.cost);
    // Label heights depend on the new texts, so the old frames no longer fit.
    setNeedsLayout();
}

void QVTopUpDetailViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Size size = contentView()->bounds().size;
    const double middle = size.height / 2;
    // 8 + 25 + 8 = 41, just right of the status picture. The width below stops at 0, so a cell 40
    // wide gives 0 and not -9.
    const double textX = kOrderHeadEdge + kOrderHeadStatusSide + kOrderHeadEdge;
    const double textWidth = std::max(0.0, size.width - textX - kOrderHeadEdge);
    statusImageView->setFrame({kOrderHeadEdge, kOrderHeadEdge, kOrderHeadStatusSide, kOrderHeadStatusSide});
    const double statusHeight = statusLabel->sizeThatFits(size).height;
    // Centres the text on the picture: a height of 17 gives y = 8 + (25 - 17) / 2 = 12.
    statusLabel->setFrame({textX, kOrderHeadEdge + (kOrderHeadStatusSide - statusHeight) / 2, textWidth, statusHeight});
    // In a cell 120 high the middle is 60, so the coin starts at 47.5 and the sum beside it at x =
    // 8 + 20 + 8 = 36.
    iconImageView->setFrame({kOrderHeadEdge, middle - kOrderHeadCoinHeight / 2, kOrderHeadCoinWidth, kOrderHeadCoinHeight});
    const double sumX = kOrderHeadEdge + kOrderHeadCoinWidth + kOrderHeadEdge;
    const double sumHeight = sumLabel->sizeThatFits(size).height;
    sumLabel->setFrame({sumX, middle - sumHeight / 2, std::max(0.0, size.width - sumX - kOrderHeadEdge), sumHeight});
    // Measured at the same width the frame gets, so wrapping matches. The label is placed up from
    // the bottom edge: 17 high in a 120 cell gives y = 120 - 8 - 17 = 95.
    const double contentHeight = contentLabel->sizeThatFits({size.width - 2 * kOrderHeadEdge, size.height}).height;
    contentLabel->setFrame({kOrderHeadEdge, size.height - kOrderHeadEdge - contentHeight, size.width - 2 * kOrderHeadEdge, contentHeight});
}
