/*
 * Builds, fills and lays out a message row, and supplies the label, time and height helpers that
 * the reply row uses too. Subviews are created once with provisional frames; setting a model fills
 * in the texts and asks for layout, which then works out the final frames from those texts. The
 * row height comes from a separate static calculation on the model alone, so a change of font or
 * spacing in the layout has to be matched there.
 */
#include "forum/KRTBBSMyNoticeUITableViewCell.h"

#include "core/Common.h"
#include "core/RemoteImages.h"
#include "core/StringExtensions.h"
#include "forum/LabelBBS.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/QVLabel.h"

#include <cmath>

namespace {

// Height of the coloured strip that closes each row and separates it from the next.
constexpr double kNoticeSplitHeight = 15;

// Only the size follows the text; the origin given at creation stays, which is why the name and
// time labels need no further placing.
void fitOneLine(ui::Label& label) {
    auto frame = label.frame();
    frame.size = label.sizeThatFits({0, 0});
    label.setFrame(frame);
}

}  // namespace

std::shared_ptr<QVLabel> bbsRowLabel(ui::View& content, const gfx::Rect& frame, double size) {
    auto label = QVLabel::create(frame);
    label->setFont(gfx::Font::systemFont(size));
    content.addSubview(label);
    return label;
}

// The date passes through a text that ends at the minute, so seconds are gone before the
// difference to now is taken.
std::string bbsRowTime(const std::string& dateline) {
    return Common::currentBbsDateDifferWithDatestr(getDateStringWithDateStr(dateline, "yyyy-MM-dd HH:mm"));
}

// A width of zero or less means no limit. This also covers a table that has no width yet, where
// the caller's 0 - 64 would otherwise be a negative limit.
double bbsTextHeight(const std::string& text, double size, double width) {
    return gfx::TextMeasurer::current()
        ->measure(text, gfx::Font::systemFont(size), width > 0 ? width : gfx::TextMeasurer::kUnlimited)
        .size.height;
}

void KRTBBSMyNoticeUITableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    auto& content = *contentView();
    const double width = content.bounds().size.width;
    avatarView_ = ui::ImageView::create(gfx::Rect{8, 5, 40, 40});
    avatarView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    avatarView_->setClipsToBounds(true);
    avatarView_->layer()->setCornerRadius(20);
    avatarView_->setImage(gfx::ImageLibrary::shared().imageNamed("user_default"));
    content.addSubview(avatarView_);
    userNameLabel_ = bbsRowLabel(content, {53, 5, 0, 0}, 15);
    timeLabel_ = bbsRowLabel(content, {53, 30, 0, 0}, 13);
    contentLabel_ = bbsRowLabel(content, {53, 50, width - 61, 0}, 14);
    contentLabel_->setNumberOfLines(0);
    ui::bindBackgroundColor(contentLabel_, "REPORT_TABLEBG");
    comeFromLabel_ = bbsRowLabel(content, {0, 0, 0, 0}, 13);
    comeFromLabel_->setTextAlignment(gfx::TextAlignment::Right);
    splitView_ = ui::View::create();
    ui::bindBackgroundColor(splitView_, "REPORT_TABLEBG");
    content.addSubview(splitView_);
}

void KRTBBSMyNoticeUITableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.size.width;
    fitOneLine(*userNameLabel_);
    fitOneLine(*timeLabel_);
    fitOneLine(*comeFromLabel_);
    // The text is measured first because the board label hangs 5 below its end. That label is
    // right-aligned by its fitted width: in a row 320 wide, a label of 100 starts at 320 - 8 - 100
    // = 212.
    const double textHeight = contentLabel_->sizeThatFits({width - 61, 0}).height;
    contentLabel_->setFrame({53, 50, width - 61, textHeight});
    auto from = comeFromLabel_->frame();
    comeFromLabel_->setFrame({width - 8 - from.size.width, 50 + textHeight + 5, from.size.width, from.size.height});
    splitView_->setFrame({0, bounds.size.height - kNoticeSplitHeight, width, kNoticeSplitHeight});
}

void KRTBBSMyNoticeUITableViewCell::setBbsNoticeModel(const KRTBBSNoticeModel& model) {
    bbsNoticeModel_ = model;
    userNameLabel_->setText(model.author);
    timeLabel_->setText(bbsRowTime(model.dateline));
    contentLabel_->setText(model.note);
    auto& images = gfx::ImageLibrary::shared();
    // Cells are reused, and a message without a board name sets no text below, so the previous
    // row's board has to be cleared here.
    comeFromLabel_->setText("");
    if (model.type == "system") {
        avatarView_->setImage(images.imageNamed("user_default"));
        colorKeyWordBySourceStr(*comeFromLabel_, fnd::stringWithFormat("来自：%@", "系统消息"), "系统消息",
                                bbsBoardNameColor());
    } else {
        // The placeholder goes in before the remote picture is requested, so a reused cell doesn't
        // keep the last sender's face, and it stays when there is no avatar address.
        avatarView_->setImage(images.imageNamed("user_default1"));
        if (!model.avatar_small.empty())
            imageWithUrlStr(avatarView_, model.avatar_small, images.imageNamed("user_default1"));
        if (!model.froum_name.empty())
            colorKeyWordBySourceStr(*comeFromLabel_, fnd::stringWithFormat("来自：%@", model.froum_name),
                                    model.froum_name, bbsBoardNameColor());
    }
    setNeedsLayout();
}

double KRTBBSMyNoticeUITableViewCell::_configuretionHeightWithTableView(const ui::TableView& tableView,
                                                                         const KRTBBSNoticeModel& model) {
    const double width = tableView.bounds().size.width;
    const std::string longTime = getDateStringWithDateStr(model.dateline, "yyyy年MM月dd日 HH:mm");
    // Measures the note at 64 less than the table width, slightly narrower than the label's 61, so
    // wrapping errs towards a taller row. With a name of 18, a time of 16 and a note of 34 the sum
    // is 18 + 10 + 16 + 5 + 34 + 5 + 35 + 5 = 128.
    return std::ceil(bbsTextHeight(model.author, 15) + 5 + 5 + bbsTextHeight(longTime, 13) + 5 +
                     bbsTextHeight(model.note, 14, width - 64) + 5 + 35 + 5);
}
