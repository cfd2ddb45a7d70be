/*
 * Turns a comment record into a table row and tells the table how tall that row must be.
 * setCommentObj() fills the views and asks for layout; layoutSubviews() then places them and, on
 * its first pass for a comment with replies, builds one nested box per reply. prepareForReuse()
 * drops the vote buttons and the boxes, so that the next comment gets its own. The static height
 * methods repeat the arithmetic of the layout, so a changed margin has to be kept in step in both.
 * Taps on the avatar, the buttons and the boxes go to the handlers the host has set.
 */
#include "comments/QVCommentsTableViewCell.h"

#include "comments/CommentMarkup.h"
#include "comments/NeiyeCommentObj.h"
#include "comments/QVCommentsView.h"
#include "core/AppConfig.h"
#include "core/ColorExtensions.h"
#include "core/HostTable.h"
#include "core/RemoteImages.h"
#include "core/StringExtensions.h"
#include "core/StripNulls.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/table/TableView.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BtnCustom.h"
#include "ui/QVLabel.h"

#include <algorithm>

namespace {

constexpr double kMargin = 5;
constexpr double kAvatarSide = 40;
// The avatar ends at 5 + 40 = 45, so the text starts 10 points below it, however tall the name and
// the date are.
constexpr double kContentTop = 55;
constexpr double kButtonHeight = 25;
constexpr double kVoteImageWidth = 15;
constexpr double kReplyButtonWidth = 40;
constexpr double kUnbounded = 1e6;

const gfx::Color kButtonGrey = gfx::Color::rgb255(118, 118, 118);

const gfx::Image& placeholderAvatar() {
    static const gfx::Image image = gfx::ImageLibrary::shared().imageNamed("user_default1");
    return image;
}

// The font must match the one makeVoteButton() gives the title, or the width no longer fits the
// count. The spaces setCommentObj() puts round the count are measured too: a title 22 points wide
// gives a button of 22 + 15 = 37.
double voteButtonWidth(const ui::Button& button) {
    const std::string title = button.titleForState(ui::ControlStates::Normal).value_or("");
    return gfx::TextMeasurer::current()->measure(title, AppConfig::fontBoldCustomWithSize(12)).size.width +
           kVoteImageWidth;
}

}  // namespace

std::shared_ptr<QVCommentsTableViewCell> QVCommentsTableViewCell::create(const std::string& reuseIdentifier) {
    return ui::TableViewCell::create<QVCommentsTableViewCell>(ui::TableViewCellStyle::Default, reuseIdentifier);
}

std::shared_ptr<QVCommentsTableViewCell> QVCommentsTableViewCell::dequeueOrCreate(ui::TableView& table) {
    auto cell = std::dynamic_pointer_cast<QVCommentsTableViewCell>(
        table.dequeueReusableCellWithIdentifier(reusableIdentifier()));
    if (cell) return cell;
    cell = create();
    ui::bindBackgroundColor(cell, "NEIYE_CELL");
    ui::bindBackgroundColor(cell->contentView(), "NEIYE_CELL");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

void QVCommentsTableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    // The cell owns its views and the views own these handlers, so a strong pointer in them would
    // form a cycle and the cell would not be freed.
    const std::weak_ptr<QVCommentsTableViewCell> weakSelf = sharedAs<QVCommentsTableViewCell>();
    iconImageView = ui::ImageView::create({kMargin, kMargin, kAvatarSide, kAvatarSide});
    iconImageView->layer()->setCornerRadius(kAvatarSide / 2);
    iconImageView->setClipsToBounds(true);
    iconImageView->setUserInteractionEnabled(true);
    iconImageView->addGestureRecognizer(ui::TapGestureRecognizer::create(weakSelf, [weakSelf](ui::GestureRecognizer&) {
        if (const auto self = weakSelf.lock()) self->iconTap();
    }));
    contentView()->addSubview(iconImageView);

    userNameLabel = ui::Label::create();
    userNameLabel->setBackgroundColor(gfx::Color::clear());
    userNameLabel->setTextColor(themeColors());
    userNameLabel->setFont(AppConfig::fontCustomWithSize(15));
    contentView()->addSubview(userNameLabel);

    postDateLabel = QVLabel::create();
    postDateLabel->setFont(AppConfig::fontCustomWithSize(12));
    contentView()->addSubview(postDateLabel);

    replyButton = ui::Button::create();
    replyButton->setTitle("回复", ui::ControlStates::Normal);
    replyButton->setTitleColor(kButtonGrey, ui::ControlStates::Normal);
    replyButton->titleLabel()->setFont(AppConfig::fontBoldCustomWithSize(15));
    replyButton->setBackgroundColor(gfx::Color::clear());
    replyButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->replyTouch();
    }, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(replyButton);

    contentTextView = comment_markup::makeLabel();
    contentView()->addSubview(contentTextView);

    // The built-in label carries the plain text, unseen.
    textLabel()->setTextColor(gfx::Color::clear());
    textLabel()->setBackgroundColor(gfx::Color::clear());
}

// Each call adds a new button to the content view, so the caller must keep the result and remove
// it later, as prepareForReuse() does. The member pointer picks which vote method a tap runs.
std::shared_ptr<ui::Button> QVCommentsTableViewCell::makeVoteButton(const char* image, const char* selectedImage,
                                                                   void (QVCommentsTableViewCell::*action)()) {
    auto button = BtnCustom::create();
    auto& images = gfx::ImageLibrary::shared();
    button->setImage(images.imageNamed(image), ui::ControlStates::Normal);
    button->setImage(images.imageNamed(selectedImage), ui::ControlStates::Selected);
    button->setTitleColor(kButtonGrey, ui::ControlStates::Normal);
    button->titleLabel()->setFont(AppConfig::fontBoldCustomWithSize(12));
    button->imageView()->setContentMode(ui::ContentMode::ScaleToFill);
    button->setBackgroundColor(gfx::Color::clear());
    const std::weak_ptr<QVCommentsTableViewCell> weakSelf = sharedAs<QVCommentsTableViewCell>();
    button->addTarget(weakSelf, [weakSelf, action] {
        if (const auto self = weakSelf.lock()) ((*self).*action)();
    }, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(button);
    return button;
}

// ---- Filling ----

void QVCommentsTableViewCell::setCommentObj(const std::shared_ptr<NeiyeCommentObj>& comment) {
    commentObj_ = comment;
    // A null comment is remembered, but the views keep what they showed before.
    if (!comment) return;
    showAvatar(*comment);
    userNameLabel->setText(comment->commentUsername.value_or(""));
    postDateLabel->setText(comment->commentShowTime);

    // Missing on a new or reused row. A second comment set without a reuse in between keeps the
    // buttons and changes only their titles and marks.
    if (!supportButton) supportButton = makeVoteButton("neiye_ding.png", "neiye_dinged", &QVCommentsTableViewCell::supportTouch);
    if (!treadButton) treadButton = makeVoteButton("neiye_cai.png", "neiye_caied", &QVCommentsTableViewCell::treadTouch);
    // A count of 12 becomes " 12 "; an absent count leaves just the two spaces, so the title is
    // still not empty.
    supportButton->setTitle(fnd::stringWithFormat(" %@ ", comment->commentUp.value_or("")), ui::ControlStates::Normal);
    treadButton->setTitle(fnd::stringWithFormat(" %@ ", comment->commentDown.value_or("")), ui::ControlStates::Normal);
    supportButton->setSelected(comment->commentDingState);
    treadButton->setSelected(comment->commentCaiState);

    const std::string trimmed = stripNullWithString(fnd::Json(fnd::trimWhitespaceAndNewlines(comment->commentContent)));
    contentTextView->setText(comment_markup::safeSource(trimmed));
    // Links answer only in texts that carry one; a reused row keeps the delegate it had.
    if (fnd::contains(trimmed, "<a href"))
        contentTextView->setDelegate(std::static_pointer_cast<ui::MarkupLabelDelegate>(sharedAs<QVCommentsTableViewCell>()));
    textLabel()->setText(comment_markup::cellPlainText(trimmed));
    textLabel()->setFrame({});
    setNeedsLayout();
}

void QVCommentsTableViewCell::showAvatar(const NeiyeCommentObj& comment) {
    if (comment.commentDevice) {
        // Written in the app: its own picture, or the placeholder alone.
        iconImageView->setImage(placeholderAvatar());
        if (comment.commentFigureurl) imageWithUrlStr(iconImageView, comment.commentFigureurl, placeholderAvatar());
        return;
    }
    // Without a device field the picture is asked for by user id; an absent id leaves the uid
    // parameter empty.
    const std::string url = HostTable::shared().host("userCenter") + "/avatar.php?size=small&uid=" +
                            stringByURLEncode(comment.commentUserid.value_or(""));
    imageWithUrlStr(iconImageView, url, placeholderAvatar());
}

void QVCommentsTableViewCell::setIsHiddenReply(bool hidden) {
    isHiddenReply_ = hidden;
    replyButton->setHidden(hidden);
    setNeedsLayout();
}

// ---- Layout ----

void QVCommentsTableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const double width = contentView()->bounds().size.width;
    iconImageView->setFrame({kMargin, kMargin, kAvatarSide, kAvatarSide});
    const gfx::Size name = userNameLabel->sizeThatFits({kUnbounded, kUnbounded});
    // A long name is held to half the row, so in a row 320 wide it gets at most 160 points and
    // leaves room for the buttons on the right.
    userNameLabel->setFrame({kMargin + kAvatarSide + kMargin, kMargin, std::min(name.width, bounds().size.width / 2), name.height});
    const gfx::Size date = postDateLabel->sizeThatFits({kUnbounded, kUnbounded});
    postDateLabel->setFrame({kMargin + kAvatarSide + kMargin, userNameLabel->frame().maxY() + kMargin, date.width, date.height});
    layoutButtons(width);
    // optimumSize() takes no width, so the frame has to carry the final width before the height is
    // asked for.
    contentTextView->setFrame({kMargin, kContentTop, width - 2 * kMargin, 0});
    contentTextView->setFrame({kMargin, kContentTop, width - 2 * kMargin, contentTextView->optimumSize().height});
    textLabel()->setFrame({});
    if (!commentObj_ || !commentObj_->commentChildlist || commentObj_->commentChildlist->empty()) return;
    // Later passes find the list filled and only move the boxes, so repeated layouts add no
    // duplicates. prepareForReuse() empties it for the next comment.
    if (subContentViews.empty()) buildNestedViews(width);
    double top = contentTextView->frame().maxY();
    for (const auto& box : subContentViews) {
        const gfx::Rect frame = box->frame();
        // A box keeps the size it found for itself while being built; only its place is set, 5
        // points below the text or the box before it.
        box->setFrame({QVCommentsView::nestedX(width), top + kMargin, frame.size.width, frame.size.height});
        top = box->frame().maxY();
    }
}

// Works from the right edge inwards: reply, down vote, up vote. With a width of 320 and the reply
// button shown, reply starts at 315 - 40 = 275 and the down vote ends at 270; with reply hidden
// the down vote ends at 315. Nothing is placed until setCommentObj() has made the vote buttons.
void QVCommentsTableViewCell::layoutButtons(double width) {
    if (!supportButton || !treadButton) return;
    double right = width - kMargin;
    if (!isHiddenReply_) {
        replyButton->setFrame({right - kReplyButtonWidth, kMargin, kReplyButtonWidth, kButtonHeight});
        right -= kReplyButtonWidth + kMargin;
    }
    // Hot rows (no reply button) keep 10 points between the votes, newest rows 5.
    const double gap = isHiddenReply_ ? 10 : kMargin;
    for (const auto& button : {treadButton, supportButton}) {
        const double buttonWidth = voteButtonWidth(*button);
        button->setFrame({right - buttonWidth, kMargin, buttonWidth, kButtonHeight});
        if (const auto custom = std::dynamic_pointer_cast<BtnCustom>(button)) {
            custom->setRectImge({0, 0, kVoteImageWidth, kButtonHeight});
            custom->setRectTitle({kVoteImageWidth, 0, buttonWidth - kVoteImageWidth, kButtonHeight});
        }
        right -= buttonWidth + gap;
    }
}

// Taps arrive in two ways: the box's block forwards those from boxes nested inside it, and its own
// recogniser reports those on the box itself. Both end at qvNewsTapViews, which is read at tap
// time, so a handler set after the boxes were built still works.
void QVCommentsTableViewCell::buildNestedViews(double width) {
    const std::weak_ptr<QVCommentsTableViewCell> weakSelf = sharedAs<QVCommentsTableViewCell>();
    for (const auto& reply : *commentObj_->commentChildlist) {
        auto box = QVCommentsView::create({QVCommentsView::nestedX(width), kMargin, QVCommentsView::nestedWidth(width), 0},
                                          reply, false);
        box->setViewsTapBlock([weakSelf](ui::GestureRecognizer& tap) {
            const auto self = weakSelf.lock();
            if (self && self->qvNewsTapViews) self->qvNewsTapViews(tap);
        });
        box->addGestureRecognizer(ui::TapGestureRecognizer::create(weakSelf, [weakSelf](ui::GestureRecognizer& tap) {
            if (const auto self = weakSelf.lock()) self->viewsTap(tap);
        }));
        contentView()->addSubview(box);
        subContentViews.push_back(box);
    }
}

void QVCommentsTableViewCell::prepareForReuse() {
    QVTableViewCell::prepareForReuse();
    iconImageView->setImage(gfx::Image());
    userNameLabel->setText("");
    postDateLabel->setText("");
    contentTextView->setText("");
    for (const auto& button : {supportButton, treadButton}) {
        if (button) button->removeFromSuperview();
    }
    // Cleared as well as removed, because setCommentObj() makes new buttons only when these are
    // null.
    supportButton.reset();
    treadButton.reset();
    for (const auto& box : subContentViews) box->removeFromSuperview();
    subContentViews.clear();
}

// ---- Height ----

double QVCommentsTableViewCell::tableViewCellHeightWithCommentObj(const NeiyeCommentObj& comment, double width) {
    // For a text 20 high with replies of 50 and 70, the row is 20 + 55 + 10 + (2 * 5 + 120) = 215.
    // In the layout the text ends at 75 and the boxes fill 80 to 130 and 135 to 205, which leaves
    // 10 points at the bottom.
    double height = comment_markup::textHeight(comment.commentContent, width - 2 * kMargin) + kContentTop + 10;
    if (comment.commentChildlist && !comment.commentChildlist->empty())
        height += subviewsHeightWithWidth(width, *comment.commentChildlist);
    return height;
}

// Builds each reply's box in full, nested ones included, reads its height and drops it. The height
// thus comes from the same code that draws the boxes, but a long thread costs as much to measure
// as to build.
double QVCommentsTableViewCell::subviewsHeightWithWidth(double width,
                                                        const std::vector<std::shared_ptr<NeiyeCommentObj>>& comments) {
    double height = kMargin * static_cast<double>(comments.size());
    for (const auto& reply : comments) {
        height += QVCommentsView::create({0, kMargin, QVCommentsView::nestedWidth(width), 0}, reply, false)->frame().size.height;
    }
    return height;
}

// ---- Taps ----

void QVCommentsTableViewCell::iconTap() {
    // The copy keeps the handler alive while it runs, even if it replaces the block on this cell.
    // The other tap methods do the same.
    if (const auto block = iconTapBlock) block(commentObj_);
}

// The event is counted even when no handler is set. The mark and the count are not touched here;
// the handler gets the record and the button to work on.
void QVCommentsTableViewCell::supportTouch() {
    kit::Analytics::shared().event("neiye_comment_ding");
    if (const auto block = supportTouchBlock; block && supportButton) block(commentObj_, *supportButton);
}

void QVCommentsTableViewCell::treadTouch() {
    kit::Analytics::shared().event("neiye_comment_cai");
    if (const auto block = treadTouchBlcok; block && treadButton) block(commentObj_, *treadButton);
}

void QVCommentsTableViewCell::replyTouch() {
    kit::Analytics::shared().event("neiye_comment_huifu");
    if (const auto block = replyTouchBlock) block(commentObj_);
}

void QVCommentsTableViewCell::viewsTap(ui::GestureRecognizer& tap) {
    if (const auto block = qvNewsTapViews) block(tap);
}

// Answers for the link tap alone, the one label event handled below.
bool QVCommentsTableViewCell::responds(MarkupLabelDelegate::Op op) const {
    return op == MarkupLabelDelegate::Op::MarkupLabelDidSelectLinkWithURL;
}

void QVCommentsTableViewCell::markupLabelDidSelectLinkWithURL(ui::MarkupLabel& /*label*/, const std::string& url) {
    comment_markup::openLink(url);
}
