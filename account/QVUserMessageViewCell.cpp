/*
 * Draws a message row as a card and tells the table how high that row must be. setUserMessage
 * fills the labels and asks for a layout, and layoutSubviews places them from measured text sizes.
 * heightWithTableView works without a cell, so it repeats the same margins and font sizes as plain
 * sums. A change on one side has to be made on the other too, or titles no longer fit their rows.
 */
#include "account/QVUserMessageViewCell.h"

#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"

#include <algorithm>

namespace {

// Used both for the card's inset in the row and for the gaps inside the card.
constexpr double kMessageCardInset = 8;
constexpr double kMessageColumnWidth = 50;
constexpr double kMessageRowMinimumHeight = 80;

const gfx::Color& messageReadGrey() {
    static const gfx::Color grey = gfx::Color::fromHex(0x959595);
    return grey;
}

std::shared_ptr<ui::Label> messageLabel(double fontSize) {
    auto made = ui::Label::create();
    made->setFont(gfx::Font::systemFont(fontSize));
    made->setBackgroundColor(gfx::Color::clear());
    return made;
}

// fontSize has to match the size the label was made with, 12 for the date and 15 for the others,
// or the frame will not fit the text.
gfx::Size measuredMessageText(const std::string& text, double fontSize, double maxWidth) {
    return gfx::TextMeasurer::current()->measure(text, gfx::Font::systemFont(fontSize), maxWidth).size;
}

}  // namespace

void QVUserMessageViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(gfx::Color::fromHex(0xE9E9E9));
    contentInsideView();
    statusLabel()->setTextColor(messageReadGrey());
    typeLabel()->setTextColor(messageReadGrey());
    contentLabel();
    link();
    dateLabel();
}

// ---- Subviews (made on first access) ----

const std::shared_ptr<ui::View>& QVUserMessageViewCell::contentInsideView() {
    if (contentInsideView_) return contentInsideView_;
    contentInsideView_ = ui::View::create();
    contentView()->addSubview(contentInsideView_);
    return contentInsideView_;
}

const std::shared_ptr<ui::Label>& QVUserMessageViewCell::statusLabel() {
    if (statusLabel_) return statusLabel_;
    statusLabel_ = messageLabel(15);
    contentInsideView()->addSubview(statusLabel_);
    return statusLabel_;
}

const std::shared_ptr<ui::Label>& QVUserMessageViewCell::typeLabel() {
    if (typeLabel_) return typeLabel_;
    typeLabel_ = messageLabel(15);
    contentInsideView()->addSubview(typeLabel_);
    return typeLabel_;
}

const std::shared_ptr<ui::Label>& QVUserMessageViewCell::contentLabel() {
    if (contentLabel_) return contentLabel_;
    contentLabel_ = messageLabel(15);
    // Zero means no line limit, so a long title wraps to the measured height.
    contentLabel_->setNumberOfLines(0);
    contentInsideView()->addSubview(contentLabel_);
    return contentLabel_;
}

const std::shared_ptr<ui::View>& QVUserMessageViewCell::link() {
    if (link_) return link_;
    link_ = ui::View::create();
    link_->setBackgroundColor(messageReadGrey());
    contentInsideView()->addSubview(link_);
    return link_;
}

const std::shared_ptr<ui::Label>& QVUserMessageViewCell::dateLabel() {
    if (dateLabel_) return dateLabel_;
    dateLabel_ = messageLabel(12);
    contentInsideView()->addSubview(dateLabel_);
    return dateLabel_;
}

// ---- Filling and layout ----

void QVUserMessageViewCell::setUserMessage(const QVUserMessage& message) {
    userMessage_ = message;
    ui::bindBackgroundColor(contentInsideView(), "BG");
    ui::bindBackgroundColor(contentView(), "REPORT_TABLEBG");
    // An empty readtime means unread: a red state and black text; once read, all of it is grey.
    // Texts and colours are set on each call because a reused cell still has those of its last
    // message.
    const bool read = !message.readtime.empty();
    statusLabel()->setText(read ? "[已读]" : "[未读]");
    contentLabel()->setText(message.title);
    dateLabel()->setText(message.createtime);
    typeLabel()->setText(message.messageType == 1 ? "[通告]" : "[私人]");
    statusLabel()->setTextColor(read ? messageReadGrey() : gfx::Color::red());
    for (const auto& text : {contentLabel(), typeLabel(), dateLabel()})
        text->setTextColor(read ? messageReadGrey() : gfx::Color::black());
    setNeedsLayout();
}

void QVUserMessageViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const gfx::Rect card{kMessageCardInset, kMessageCardInset, bounds.size.width - 2 * kMessageCardInset, bounds.size.height - 2 * kMessageCardInset};
    contentInsideView()->setFrame(card);
    const auto status = measuredMessageText(statusLabel()->text(), 15, kMessageColumnWidth);
    statusLabel()->setFrame({kMessageCardInset, kMessageCardInset, kMessageColumnWidth, status.height});
    typeLabel()->setFrame({kMessageCardInset, kMessageCardInset + status.height + kMessageCardInset, kMessageColumnWidth, status.height});
    const double textLeft = kMessageCardInset + kMessageColumnWidth + kMessageCardInset;
    // In a row 320 wide the card is 304, and the text starts at 66 and is 304 - 66 - 8 = 230 wide.
    const double textWidth = card.size.width - textLeft - kMessageCardInset;
    const auto title = measuredMessageText(contentLabel()->text(), 15, textWidth);
    contentLabel()->setFrame({textLeft, kMessageCardInset, textWidth, title.height});
    link()->setFrame({textLeft, kMessageCardInset + title.height + kMessageCardInset, textWidth, 0.5});
    const auto date = measuredMessageText(dateLabel()->text(), 12, gfx::TextMeasurer::kUnlimited);
    // Placed from the card's bottom right corner, so in a row held at the minimum height the spare
    // space falls above the date.
    dateLabel()->setFrame({card.size.width - kMessageCardInset - date.width, card.size.height - kMessageCardInset - date.height, date.width,
                           date.height});
}

double QVUserMessageViewCell::heightWithTableView(const ui::TableView& tableView, const QVUserMessage& message) {
    // 90 is the width layoutSubviews takes away: 16 around the card, 66 left of the title and 8
    // right of it. A table 320 wide gives 230, the same as there when the cell is as wide as the
    // table.
    const double title = measuredMessageText(message.title, 15, tableView.frame().size.width - 90).height;
    const double date = measuredMessageText(message.createtime, 12, gfx::TextMeasurer::kUnlimited).height;
    // 48 is six gaps of 8: above the card, above the title, on both sides of the line, below the
    // date and below the card. Text heights 18 and 15 give 81; 16 and 14 give 78, raised to 80.
    return std::max(title + date + 48, kMessageRowMinimumHeight);
}
