/*
 * Builds, fills and lays out one product row. The accessors make each subview on first use and add
 * it to the content view, so the order of first calls also decides which view lies over which. A
 * fill keeps the model, hands its values to the views, measures the coupon text and asks for a new
 * layout. The layout pass then works out the frames from the row's size and the texts the labels
 * hold at that moment.
 */
#include "mall/QVCommodityViewCell.h"

#include "core/ColorExtensions.h"
#include "core/FontExtensions.h"
#include "core/ImageExtensions.h"
#include "mall/MallPictures.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

constexpr double kMargin = 8;
constexpr double kSourceIconSize = 15;
constexpr double kTicketIconSize = 25;
constexpr double kTicketTextGap = 4;
// Added to the measured coupon text to get the background's width; it covers the gap before the
// text and the space after it.
constexpr double kTicketTextPadding = 12;
constexpr double kBadgeLeft = 11;
constexpr double kBadgeTop = 16;
constexpr double kBadgeInset = 3;
constexpr double kMarkGap = 2;

gfx::Image named(const char* name) { return gfx::ImageLibrary::shared().imageNamed(name); }

// Returns the view held in `view`, first creating it and adding it to `parent` if the slot is
// empty. The slot is passed by reference, so the new view lands in the cell's own member and later
// calls neither create nor add a second one.
template <class V>
const std::shared_ptr<V>& madeIn(std::shared_ptr<V>& view, const std::shared_ptr<ui::View>& parent) {
    if (!view) {
        view = V::create();
        parent->addSubview(view);
    }
    return view;
}

// Measures the text against a bound so large that it does not limit the width in practice.
gfx::Size fitting(ui::Label& label) { return label.sizeThatFits({1e6, 1e6}); }

}  // namespace

void QVCommodityViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    // Read before anything else here, since the ticket pictures and the ticket text's colour below
    // depend on it.
    night_ = ui::ThemeManager::sharedManager().isNight();
    coverImageView();
    commodityNameLabel()->setFont(systemFontWithSize(14));
    commodityNameLabel()->setNumberOfLines(2);
    priceLabel()->setFont(systemFontWithSize(16));
    sourceTypeImageView();
    peoplesLabel()->setFont(systemFontWithSize(12));
    peoplesLabel()->setTextColor(gfx::Color::lightGray());
    iconTicketImgView()->setImage(named(night_ ? "icon_ticket_mall_night" : "icon_ticket_mall"));
    // The three ticket views start hidden; only a fill with a coupon model shows them.
    iconTicketImgView()->setHidden(true);
    ticketContentImageView()->setImage(named(night_ ? "ticket_content_bg_night" : "ticket_content_bg"));
    ticketContentImageView()->setBackgroundColor(gfx::Color::clear());
    ticketContentImageView()->setHidden(true);
    ticketLabel()->setFont(systemFontWithSize(10));
    ticketLabel()->setTextColor(night_ ? colorWithHex("#853d40", 1) : gfx::Color::red());
    ticketLabel()->setHidden(true);
    // The coupon text lies on its background.
    contentView()->bringSubviewToFront(ticketLabel());
}

const std::shared_ptr<ui::ImageView>& QVCommodityViewCell::coverImageView() {
    return madeIn(coverImageView_, contentView());
}
const std::shared_ptr<QVLabel>& QVCommodityViewCell::commodityNameLabel() {
    return madeIn(commodityNameLabel_, contentView());
}
const std::shared_ptr<ui::Label>& QVCommodityViewCell::priceLabel() { return madeIn(priceLabel_, contentView()); }
const std::shared_ptr<ui::ImageView>& QVCommodityViewCell::sourceTypeImageView() {
    return madeIn(sourceTypeImageView_, contentView());
}
const std::shared_ptr<ui::Label>& QVCommodityViewCell::peoplesLabel() { return madeIn(peoplesLabel_, contentView()); }
const std::shared_ptr<ui::ImageView>& QVCommodityViewCell::tagImageView() {
    // Clipping is set once, when the view is made. `madeIn` fills the member itself, so the return
    // below already sees the new view.
    if (!tagImageView_) madeIn(tagImageView_, contentView())->setClipsToBounds(true);
    return tagImageView_;
}
const std::shared_ptr<ui::ImageView>& QVCommodityViewCell::cornerLabelImageView() {
    return madeIn(cornerLabelImageView_, contentView());
}
const std::shared_ptr<ui::Label>& QVCommodityViewCell::cornerLabel() {
    if (!cornerLabel_) {
        // The badge's picture is made before its text, so that the text is added later and lies
        // over it.
        cornerLabelImageView();
        madeIn(cornerLabel_, contentView());
        cornerLabel_->setFont(gfx::Font::systemFont(9));
        cornerLabel_->setTextColor(gfx::Color::white());
        cornerLabel_->setTextAlignment(gfx::TextAlignment::Center);
    }
    return cornerLabel_;
}
const std::shared_ptr<ui::ImageView>& QVCommodityViewCell::iconTicketImgView() {
    return madeIn(iconTicketImgView_, contentView());
}
const std::shared_ptr<ui::Label>& QVCommodityViewCell::ticketLabel() { return madeIn(ticketLabel_, contentView()); }
const std::shared_ptr<ui::ImageView>& QVCommodityViewCell::ticketContentImageView() {
    return madeIn(ticketContentImageView_, contentView());
}

void QVCommodityViewCell::setCommodityModel(const QVCommodityModel& model) {
    commodityModel_ = model;
    mallImageWithUrl(coverImageView(), model.coverURL, named(kPlaceholderImage));
    commodityNameLabel()->setText(model.commonityName);
    priceLabel()->setAttributedText(model.priceAttStirng);
    mallImageWithUrl(sourceTypeImageView(), model.sourceTypeImg);
    peoplesLabel()->setText(model.peoples);
    mallImageWithUrl(tagImageView(), model.logoURL);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             iconTicketImgView(), ticketLabel(), ticketContentImageView()}) {
        view->setHidden(!model.isTicket);
    }
    // Set on both kinds of row, because a reused cell may still carry the other kind's limit.
    commodityNameLabel()->setNumberOfLines(model.isTicket ? 1 : 2);
    fillCorner();
    ticketLabel()->setText(model.coupon_con);
    // Has to follow `setText`, as it measures the label's current text. A text 40 wide gives 52;
    // the layout starts the label 4 in and makes it 48 wide, which leaves 8 after the text.
    ticketContentWidth_ = fitting(*ticketLabel()).width + kTicketTextPadding;
    setNeedsLayout();
}

// Shows the badge only when there is corner text. Both views are hidden or shown before the early
// return, so an old badge disappears even though its text and picture are left in the views.
void QVCommodityViewCell::fillCorner() {
    const bool badge = !commodityModel_.corner_con.empty();
    cornerLabel()->setHidden(!badge);
    cornerLabelImageView()->setHidden(!badge);
    if (!badge) return;
    cornerLabel()->setText(commodityModel_.corner_con);
    const auto picture = named("icon_recommend");
    if (commodityModel_.corner_color.empty()) {
        cornerLabelImageView()->setImage(picture);
        return;
    }
    // A colour that cannot be parsed becomes red. An empty one has already returned above with the
    // untinted picture.
    const auto tint = gfx::Color::parseHex(commodityModel_.corner_color).value_or(gfx::Color::red());
    cornerLabelImageView()->setImage(imageWithTintColor(picture, tint));
}

// The accessors create whatever is still missing, so a layout that runs before the first fill
// simply places empty views.
void QVCommodityViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    // The picture is a square as high as the row less its margins. Bounds of 320 by 120 give a
    // side of 104, a text column starting at 120 and a text width of 192. The lower limit of 0
    // keeps the sizes from going negative while the cell is still tiny.
    const double side = std::max(0.0, height - 2 * kMargin);
    coverImageView()->setFrame({kMargin, kMargin, side, side});
    const double textLeft = kMargin + side + kMargin;
    const double textWidth = std::max(0.0, width - kMargin - textLeft);
    const double nameHeight = commodityNameLabel()->sizeThatFits({textWidth, 0}).height;
    commodityNameLabel()->setFrame({textLeft, kMargin, textWidth, nameHeight});
    const double priceHeight = priceLabel()->sizeThatFits({textWidth, 0}).height;
    priceLabel()->setFrame({textLeft, (height - priceHeight) / 2, textWidth, priceHeight});
    sourceTypeImageView()->setFrame(
        {width - kMargin - kSourceIconSize, (height - kSourceIconSize) / 2, kSourceIconSize, kSourceIconSize});
    // The count is pinned by its bottom right corner and grows to the left, and the mark, a square
    // as high as the text, follows its left edge. In a 320 by 120 row a count of 40 by 15 starts
    // at 272, 97 and the mark at 255.
    const auto count = fitting(*peoplesLabel());
    const gfx::Rect countFrame{width - kMargin - count.width, height - kMargin - count.height, count.width,
                               count.height};
    peoplesLabel()->setFrame(countFrame);
    const double markSide = count.height;
    tagImageView()->setFrame({countFrame.origin.x - kMarkGap - markSide, countFrame.origin.y, markSide, markSide});
    // The ticket parts run from left to right along the bottom margin. With the text column at 120
    // and a height of 120, the icon is at 120, 87, the background at 145 and the text at 149.
    const gfx::Rect ticketIcon{textLeft, height - kMargin - kTicketIconSize, kTicketIconSize, kTicketIconSize};
    iconTicketImgView()->setFrame(ticketIcon);
    ticketContentImageView()->setFrame(
        {ticketIcon.origin.x + kTicketIconSize, ticketIcon.origin.y, ticketContentWidth_, kTicketIconSize});
    ticketLabel()->setFrame({ticketIcon.origin.x + kTicketIconSize + kTicketTextGap, ticketIcon.origin.y,
                             std::max(0.0, ticketContentWidth_ - kTicketTextGap), kTicketIconSize});
    // The picture extends 3 beyond the text on each side: a text of 30 by 11 at 11, 16 gets a
    // picture of 36 by 17 at 8, 13.
    const auto badge = fitting(*cornerLabel());
    cornerLabel()->setFrame({kBadgeLeft, kBadgeTop, badge.width, badge.height});
    cornerLabelImageView()->setFrame({kBadgeLeft - kBadgeInset, kBadgeTop - kBadgeInset, badge.width + 2 * kBadgeInset,
                                      badge.height + 2 * kBadgeInset});
}
