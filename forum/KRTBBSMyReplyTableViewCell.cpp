/*
 * Shows one of the user's replies in a row. The labels are created once; setting a model fills
 * them and measures the board name, and layout then places the text and topic from the top and the
 * board and time from the bottom. The row height is found without a cell, from the reply text plus
 * a fixed amount for the rest.
 */
#include "forum/KRTBBSMyReplyTableViewCell.h"

#include "core/ColorExtensions.h"
#include "core/ViewGeometry.h"
#include "forum/KRTBBSMyNoticeUITableViewCell.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/app/Screen.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

namespace {

// Taken off the screen width when a row's height is measured. On a screen 375 wide the text is
// measured at 292, while a row of that width draws it at 359, so the measured height is not below
// the drawn one.
constexpr double kReplyTextInset = 67 + 16;

}  // namespace

void KRTBBSMyReplyTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    auto& content = *contentView();
    replyContent_ = QVLabel::create();
    replyContent_->setFont(gfx::Font::systemFont(14));
    replyContent_->setNumberOfLines(0);
    content.addSubview(replyContent_);
    replyTheme_ = ui::Label::create();
    replyTheme_->setFont(gfx::Font::systemFont(13));
    content.addSubview(replyTheme_);
    replyFrom_ = QVLabel::create();
    replyFrom_->setFont(gfx::Font::systemFont(12));
    content.addSubview(replyFrom_);
    replyTime_ = QVLabel::create();
    replyTime_->setFont(gfx::Font::systemFont(12));
    replyTime_->setTextAlignment(gfx::TextAlignment::Right);
    content.addSubview(replyTime_);
}

// The reply text on top, the topic line under it, the board and the time at the bottom.
void KRTBBSMyReplyTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.size.width;
    const double textWidth = width - 16;
    const double textHeight = replyContent_->sizeThatFits({textWidth, 0}).height;
    replyContent_->setFrame({8, 8, textWidth, textHeight});
    replyTheme_->setFrame({8, 8 + textHeight + 6, textWidth, 24});
    // Anchored to the bottom edge. In a row of text height + 65 this line starts at text height +
    // 43, 5 below the end of the topic line at text height + 38.
    replyFrom_->setFrame({8, bounds.size.height - 22, replyFromWidth_, 16});
    replyTime_->setFrame({width - 8 - 120, bounds.size.height - 22, 120, 16});
}

void KRTBBSMyReplyTableViewCell::setReplyModel(const KRTBBSReplyModel& model) {
    replyModel_ = model;
    replyContent_->setText(model.message);
    ui::bindBackgroundColor(replyTheme_, "TABLEBG");
    replyTheme_->setText(fnd::stringWithFormat("回复主题:%@", model.subject));
    gfx::AttributedString from(fnd::stringWithFormat("来自%@", model.forum_name));
    // The range counts UTF-16 units: it skips the two characters of "来自" and covers the board
    // name. A byte length would overshoot, since a Chinese character takes three bytes in UTF-8
    // but one unit here.
    from.setColor({2, gfx::AttributedString::utf16Length(model.forum_name)}, brandThemeBlueWithAlpha(1.0));
    replyFrom_->setAttributedText(from);
    // Measured once the attributed text is in place and kept for layoutSubviews, which gives the
    // label exactly this width.
    replyFromWidth_ = replyFrom_->sizeThatFits({0, 0}).width;
    replyTime_->setText(bbsRowTime(model.dateline));
    setNeedsLayout();
}

double KRTBBSMyReplyTableViewCell::heightFromReplyModel(const KRTBBSReplyModel& model) {
    const double width = realBounds(ui::Screen::mainScreen()).size.width - kReplyTextInset;
    return bbsTextHeight(model.message, 14, width) + kFixedHeight;
}
