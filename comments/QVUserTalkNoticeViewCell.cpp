/*
 * Extends the comment cell with a quoted comment in a box and a note at the bottom left of the
 * card. The base cell's layout calls layoutBelowContent() to place the quote and box, then carries
 * on from the line position it returns. The note is placed afterwards, once the card has its size.
 * The static row height adds the same extra space as that layout, so the two must be changed
 * together.
 */
#include "comments/QVUserTalkNoticeViewCell.h"

#include "core/FontExtensions.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"
#include "ui/QVLabel.h"

namespace {

constexpr double kNoticeQuoteInset = 16;
constexpr double kNoticeBoxMargin = 8;

}  // namespace

void QVUserTalkNoticeViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVUserTalkViewCell::initWithStyle(style, reuseIdentifier);
    // Making the box also makes the quote label, which it needs as its neighbour.
    contentNoticeBackgroundView();
    lockedLabel();
}

const std::shared_ptr<QVLabel>& QVUserTalkNoticeViewCell::contentNoticeLabel() {
    if (contentNoticeLabel_) return contentNoticeLabel_;
    contentNoticeLabel_ = QVLabel::create();
    contentNoticeLabel_->setFont(systemFontWithSize(15));
    contentNoticeLabel_->setTextColor(gfx::Color::darkGray());
    // With 0 the quote may wrap over as many lines as it needs.
    contentNoticeLabel_->setNumberOfLines(0);
    contentInsideView()->addSubview(contentNoticeLabel_);
    return contentNoticeLabel_;
}

// The grey box lies beneath the quote.
const std::shared_ptr<ui::View>& QVUserTalkNoticeViewCell::contentNoticeBackgroundView() {
    if (contentNoticeBackgroundView_) return contentNoticeBackgroundView_;
    contentNoticeBackgroundView_ = ui::View::create();
    contentNoticeBackgroundView_->setBackgroundColor(gfx::Color::fromHex(0xE9E9E9));
    contentNoticeBackgroundView_->layer()->setCornerRadius(4);
    // Placed on top, the filled box would cover the quote; asking for the label here makes sure it
    // is already on the card.
    contentInsideView()->insertSubviewBelowSubview(contentNoticeBackgroundView_, contentNoticeLabel());
    return contentNoticeBackgroundView_;
}

// The base cell creates and places the line through this method, so its layout moves this one
// without knowing of the subclass.
std::shared_ptr<ui::View> QVUserTalkNoticeViewCell::link2View() {
    if (contentNoticeLinkView_) return contentNoticeLinkView_;
    contentNoticeLinkView_ = ui::View::create();
    contentNoticeLinkView_->setBackgroundColor(gfx::Color::fromHex(0xE9E9E9));
    contentInsideView()->addSubview(contentNoticeLinkView_);
    return contentNoticeLinkView_;
}

const std::shared_ptr<ui::Label>& QVUserTalkNoticeViewCell::lockedLabel() {
    if (lockedLabel_) return lockedLabel_;
    lockedLabel_ = ui::Label::create();
    lockedLabel_->setFont(systemFontWithSize(12));
    lockedLabel_->setTextColor(gfx::Color::fromHex(0xFF1F1F));
    lockedLabel_->setBackgroundColor(gfx::Color::clear());
    contentInsideView()->addSubview(lockedLabel_);
    return lockedLabel_;
}

void QVUserTalkNoticeViewCell::setTalkModel(const QVUserTalkModel& model) {
    QVUserTalkViewCell::setTalkModel(model);
    // Cells are reused, so an absent quote or note must overwrite the text of the row shown
    // before.
    contentNoticeLabel()->setText(model.reply.value_or(""));
    lockedLabel()->setText(model.info.value_or(""));
}

// With contentBottom 100, a card 304 wide and a quote 20 high, the quote is 272 wide and starts at
// 116. The box reaches 8 points further on each side, from 108 to 144, and the second line goes to
// 152.
double QVUserTalkNoticeViewCell::layoutBelowContent(double contentBottom, double cardWidth) {
    const double quoteWidth = cardWidth - 2 * kNoticeQuoteInset;
    const double quoteHeight = textHeight(contentNoticeLabel()->text(), 15, quoteWidth);
    contentNoticeLabel()->setFrame({kNoticeQuoteInset, contentBottom + kNoticeQuoteInset, quoteWidth, quoteHeight});
    const gfx::Rect quote = contentNoticeLabel()->frame();
    contentNoticeBackgroundView()->setFrame({quote.minX() - kNoticeBoxMargin, quote.minY() - kNoticeBoxMargin,
                                             quote.width() + 2 * kNoticeBoxMargin,
                                             quote.height() + 2 * kNoticeBoxMargin});
    return contentNoticeBackgroundView()->frame().maxY() + kNoticeBoxMargin;
}

void QVUserTalkNoticeViewCell::layoutSubviews() {
    // The base layout sets the card's frame, and the note's position is counted from the card's
    // bottom edge.
    QVUserTalkViewCell::layoutSubviews();
    const auto card = contentInsideView()->bounds();
    // The note's size is read from its frame, so it has to be fitted to the new text first.
    lockedLabel()->sizeToFit();
    const gfx::Size note = lockedLabel()->frame().size;
    lockedLabel()->setFrame({kNoticeBoxMargin, card.height() - kNoticeBoxMargin - note.height, note.width, note.height});
}

double QVUserTalkNoticeViewCell::tableViewHeightByModel(const ui::TableView& tableView, const QVUserTalkModel& model) {
    const double width = tableView.frame().size.width;
    // The base height already holds 8 points below the text, while layoutBelowContent() uses the
    // quote plus 32, so 16 + 8 and the quote are added. The width is the table's less 16 for the
    // card's margins and 32 for the quote's insets: 320 - 48 = 272.
    return QVUserTalkViewCell::tableViewHeightByModel(tableView, model) + kNoticeQuoteInset +
           textHeight(model.reply.value_or(""), 15, width - 48) + kNoticeBoxMargin;
}
