#include "comments/QVCommentsTableViewCell.h"

#include "platform/ui/controls/Button.h"

#include "comments/NeiyeCommentObj.h"
#include "core/AppConfig.h"
#include "platform/ui/controls/Label.h"

#include <cmath>

namespace {

constexpr double kCommentRowMargin = 10;
constexpr double kCommentNameHeight = 20;

double commentTextHeight(const std::string& text, double width) {
    auto label = ui::Label::create();
    label->setFont(AppConfig::fontCustomWithSize(15));
    label->setNumberOfLines(0);
    label->setText(text);
    return std::ceil(label->sizeThatFits({width, 1e6}).height);
}

}  // namespace

std::shared_ptr<QVCommentsTableViewCell> QVCommentsTableViewCell::create(const std::string& reuseIdentifier) {
    return ui::TableViewCell::create<QVCommentsTableViewCell>(ui::TableViewCellStyle::Subtitle, reuseIdentifier);
}

void QVCommentsTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    textLabel()->setFont(AppConfig::fontCustomWithSize(13));
    textLabel()->setTextColor(gfx::Color::rgb255(116, 181, 247));
    detailTextLabel()->setFont(AppConfig::fontCustomWithSize(15));
    detailTextLabel()->setNumberOfLines(0);
    supportButton = ui::Button::create();
    treadButton = ui::Button::create();
}

double QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(const NeiyeCommentObj& comment, double width) {
    return kCommentRowMargin * 3 + kCommentNameHeight + commentTextHeight(comment.commentContent, width - 2 * kCommentRowMargin);
}

void QVCommentsTableViewCell::setCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment) {
    commentObj_ = comment;
    textLabel()->setText(comment ? comment->commentUsername.value_or("") : "");
    detailTextLabel()->setText(comment ? comment->commentContent : "");
    setNeedsLayout();
}

void QVCommentsTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width - 2 * kCommentRowMargin;
    textLabel()->setFrame({kCommentRowMargin, kCommentRowMargin, width, kCommentNameHeight});
    const double textHeight = commentObj_ ? commentTextHeight(commentObj_->commentContent, width) : 0;
    detailTextLabel()->setFrame({kCommentRowMargin, 2 * kCommentRowMargin + kCommentNameHeight, width, textHeight});
}
