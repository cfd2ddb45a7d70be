/*
 * Shows one reply of a topic in a reusable table row and measures the row before it exists.
 * setModule stores the post and pulls up the views it needs through getters that build on first
 * call; layoutSubviews then stacks them from top to bottom. The static height methods work from
 * the post and a width alone, and layoutSubviews calls the same measuring code for the text and
 * the quote. prepareForReuse has to run between two posts, because the picture and quote views are
 * built for one post and are not refilled. Closures hold the cell weakly, since its own subviews
 * and running downloads keep them.
 */
#include "forum/KRTBBSTopicPostDetailUITableViewCell.h"

#include "core/RemoteImages.h"
#include "forum/ForumCountButtons.h"
#include "forum/ForumPictureCopies.h"
#include "forum/ForumPostViews.h"
#include "forum/KRTBBSReplyChildView.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"

#include <cmath>

namespace {

constexpr double kReplyAvatarSide = 40;
gfx::Color replyNameBlue() { return gfx::Color::rgb255(103, 178, 250); }

}  // namespace

void KRTBBSTopicPostDetailUITableViewCell::initWithStyle(ui::TableViewCellStyle style,
                                                        const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    contentView()->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
}

// ---- Heights ----

double KRTBBSTopicPostDetailUITableViewCell::heightContentWithModule(const KRTBBSPostModel& module, double contentSizeW) {
    return forum_post_views::textHeight(module.message, contentSizeW);
}

// Depends only on the number of pictures and the width, so the height is known before any picture
// has loaded.
double KRTBBSTopicPostDetailUITableViewCell::heightImageViewsWithModule(const KRTBBSPostModel& module,
                                                                        double contentSizeW) {
    return forum_post_views::thumbnailsHeight(module.img_list.size(), contentSizeW);
}

// Adds up text, pictures and 72 of fixed space (8 + 8 + 56). A text of 100.2 without pictures or
// quote gives 172.2, returned as 173. The message is measured as it stands, so the result can
// change after setModule has rewritten it.
double KRTBBSTopicPostDetailUITableViewCell::heightRowWithModule(const KRTBBSPostModel& module, double contentSizeW) {
    double height = heightContentWithModule(module, contentSizeW) + heightImageViewsWithModule(module, contentSizeW) + 8 +
                    8 + 56;
    // The quote is inset by 8 on both sides, hence the width less 16, and childView and
    // layoutSubviews measure it with the same inset. The 16 added afterwards is vertical space.
    if (module.upost) height += KRTBBSReplyChildView::heightRowWithModule(*module.upost, contentSizeW - 16) + 16;
    // Narrowing to float drops tiny rounding errors of the sum, so 172.0000001 stays 172 instead
    // of being raised to 173.
    return std::ceil(static_cast<float>(height));
}

// ---- Filling ----

void KRTBBSTopicPostDetailUITableViewCell::setModule(std::shared_ptr<KRTBBSPostModel> module) {
    module_ = std::move(module);
    // A null post is stored, but the views keep what they showed before.
    if (!module_) return;
    imageWithUrlStr(iconImage(), module_->avatar_middle, gfx::ImageLibrary::shared().imageNamed("user_default1"));
    // Empty fields are skipped, which leaves a label's earlier text in place. After
    // prepareForReuse the labels are new, so nothing of the previous post shows through.
    if (!module_->author.empty()) nameLabel()->setText(module_->author);
    if (!module_->dateline.empty()) timeLabel()->setText(forum_post_views::relativeTime(module_->dateline));
    if (!module_->message.empty()) {
        if (module_->message.find("<img") != std::string::npos) {
            // The addresses are collected first, because the next line replaces the message they
            // are found in. The rewrite has to come before fillContent, so that the label gets the
            // text that refers to the local copies.
            const auto urls = forum_pictures::replyPictureUrls(module_->message);
            module_->message = forum_pictures::rewriteToCopies(module_->message, urls);
            const std::weak_ptr<KRTBBSTopicPostDetailUITableViewCell> weak = sharedAs<KRTBBSTopicPostDetailUITableViewCell>();
            forum_pictures::fetchCopies(urls, weak, [weak] {
                if (const auto self = weak.lock()) self->pictureArrived();
            });
        }
        fillContent();
    }
    // Called for its side effect: the getter builds the views and adds them to the row. The same
    // goes for childView and replyButton below.
    if (!module_->img_list.empty()) contentImageViews();
    if (module_->upost) childView();
    supportButton()->setTitle(fnd::stringWithFormat("%ld", module_->support), ui::ControlStates::Normal);
    opposeButton()->setTitle(fnd::stringWithFormat("%ld", module_->against), ui::ControlStates::Normal);
    replyButton();
    setNeedsLayout();
}

void KRTBBSTopicPostDetailUITableViewCell::fillContent() {
    // A download that lands after reuse fills whatever post the cell shows by then.
    if (module_) contentLabel()->setText(module_->message);
}

// Setting the text again lets the label pick up the picture that is now stored locally. The layout
// then refits this cell, while the row's height belongs to the table, so the owner has to be told.
void KRTBBSTopicPostDetailUITableViewCell::pictureArrived() {
    fillContent();
    setNeedsLayout();
    if (heightChangedBlock) heightChangedBlock();
}

// ---- Views, made on first use ----

const std::shared_ptr<ui::ImageView>& KRTBBSTopicPostDetailUITableViewCell::iconImage() {
    if (!iconImage_) {
        iconImage_ = ui::ImageView::create({8, 8, kReplyAvatarSide, kReplyAvatarSide});
        // Half the side, 20 of 40, turns the square into a circle, and clipping cuts the picture
        // to it.
        iconImage_->layer()->setCornerRadius(kReplyAvatarSide / 2);
        iconImage_->setClipsToBounds(true);
        iconImage_->setUserInteractionEnabled(true);
        const std::weak_ptr<KRTBBSTopicPostDetailUITableViewCell> weak = sharedAs<KRTBBSTopicPostDetailUITableViewCell>();
        iconImage_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
            if (const auto self = weak.lock(); self && self->iconTapBlock) self->iconTapBlock(self->iconImage_);
        }));
        contentView()->addSubview(iconImage_);
    }
    return iconImage_;
}

const std::shared_ptr<ui::Label>& KRTBBSTopicPostDetailUITableViewCell::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = forum_post_views::nameLabel();
        nameLabel_->setUserInteractionEnabled(true);
        const std::weak_ptr<KRTBBSTopicPostDetailUITableViewCell> weak = sharedAs<KRTBBSTopicPostDetailUITableViewCell>();
        nameLabel_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
            // The name shares the avatar's block but passes null for the view, so a handler must
            // not rely on getting one.
            if (const auto self = weak.lock(); self && self->iconTapBlock) self->iconTapBlock(nullptr);
        }));
        contentView()->addSubview(nameLabel_);
    }
    return nameLabel_;
}

const std::shared_ptr<ui::Label>& KRTBBSTopicPostDetailUITableViewCell::timeLabel() {
    if (!timeLabel_) {
        timeLabel_ = forum_post_views::timeLabel();
        contentView()->addSubview(timeLabel_);
    }
    return timeLabel_;
}

const std::shared_ptr<ui::MarkupLabel>& KRTBBSTopicPostDetailUITableViewCell::contentLabel() {
    if (!contentLabel_) {
        contentLabel_ = forum_post_views::contentLabel();
        contentLabel_->setDelegate(sharedAs<ui::MarkupLabelDelegate>());
        contentView()->addSubview(contentLabel_);
    }
    return contentLabel_;
}

const std::vector<std::shared_ptr<ui::ImageView>>& KRTBBSTopicPostDetailUITableViewCell::contentImageViews() {
    // Without a post or pictures this returns the empty list. Once filled, the list is returned as
    // it is, even if the post has changed since.
    if (contentImageViews_.empty() && module_ && !module_->img_list.empty()) {
        const std::weak_ptr<KRTBBSTopicPostDetailUITableViewCell> weak = sharedAs<KRTBBSTopicPostDetailUITableViewCell>();
        contentImageViews_ = forum_post_views::thumbnails(module_->img_list, [weak](const auto& tapped) {
            // The whole list goes along with the tapped picture, so the handler can find its place
            // among the others.
            if (const auto self = weak.lock(); self && self->imgTapBlock) self->imgTapBlock(tapped, self->contentImageViews_);
        });
        for (const auto& view : contentImageViews_) contentView()->addSubview(view);
    }
    return contentImageViews_;
}

// Common builder for the support and oppose buttons, which differ only in their pictures and in
// the method run on a tap. The method comes as a member pointer and is called on the cell only if
// it still exists. The caller stores the button, otherwise each call would add another one.
std::shared_ptr<ui::Button> KRTBBSTopicPostDetailUITableViewCell::countButton(
    const char* image, const char* highlighted, void (KRTBBSTopicPostDetailUITableViewCell::*touch)()) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setImage(gfx::ImageLibrary::shared().imageNamed(image), ui::ControlStates::Normal);
    button->setImage(gfx::ImageLibrary::shared().imageNamed(highlighted), ui::ControlStates::Highlighted);
    button->titleLabel()->setFont(gfx::Font::systemFont(12));
    button->setTitleColor(forum_count_buttons::countTitleColor(), ui::ControlStates::Normal);
    button->setTitleEdgeInsets({0, 0, 0, -5});
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    button->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    const std::weak_ptr<KRTBBSTopicPostDetailUITableViewCell> weak = sharedAs<KRTBBSTopicPostDetailUITableViewCell>();
    button->addTarget(
        weak, [weak, touch] { if (const auto self = weak.lock()) ((*self).*touch)(); }, ui::ControlEvent::TouchUpInside);
    contentView()->addSubview(button);
    return button;
}

const std::shared_ptr<ui::Button>& KRTBBSTopicPostDetailUITableViewCell::supportButton() {
    if (!supportButton_)
        supportButton_ = countButton("ding_normal", "ding_high", &KRTBBSTopicPostDetailUITableViewCell::supportTouch);
    return supportButton_;
}

const std::shared_ptr<ui::Button>& KRTBBSTopicPostDetailUITableViewCell::opposeButton() {
    if (!opposeButton_)
        opposeButton_ = countButton("cai_normal", "cai_high", &KRTBBSTopicPostDetailUITableViewCell::opposeTouch);
    return opposeButton_;
}

const std::shared_ptr<ui::Button>& KRTBBSTopicPostDetailUITableViewCell::replyButton() {
    if (!replyButton_) {
        replyButton_ = ui::Button::create(ui::ButtonType::Custom);
        replyButton_->setTitle(std::string("回复"), ui::ControlStates::Normal);
        replyButton_->setTitleColor(replyNameBlue(), ui::ControlStates::Normal);
        replyButton_->titleLabel()->setFont(gfx::Font::systemFont(14));
        replyButton_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
        const std::weak_ptr<KRTBBSTopicPostDetailUITableViewCell> weak = sharedAs<KRTBBSTopicPostDetailUITableViewCell>();
        replyButton_->addTarget(
            weak, [weak] { if (const auto self = weak.lock()) self->replyTouch(); }, ui::ControlEvent::TouchUpInside);
        contentView()->addSubview(replyButton_);
    }
    return replyButton_;
}

const std::shared_ptr<KRTBBSReplyChildView>& KRTBBSTopicPostDetailUITableViewCell::childView() {
    // The result stays null when there is no post or it quotes nothing, so callers test it before
    // use.
    if (!childView_ && module_ && module_->upost) {
        const double width = contentView()->frame().size.width - 16;
        // The y of 0 is provisional: layoutSubviews moves the quote below the time label and
        // measures it again for the width of that moment.
        childView_ = KRTBBSReplyChildView::create(
            {8, 0, width, KRTBBSReplyChildView::heightRowWithModule(*module_->upost, width)}, module_->upost, false);
        const std::weak_ptr<KRTBBSTopicPostDetailUITableViewCell> weak = sharedAs<KRTBBSTopicPostDetailUITableViewCell>();
        childView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer& tap) {
            if (const auto self = weak.lock(); self && self->childViewsTapBlock) self->childViewsTapBlock(tap);
        }));
        // A picture arriving inside the quote changes the height of the whole row, so the quote's
        // signal is passed on to the cell's owner.
        childView_->heightChangedBlock = [weak] {
            if (const auto self = weak.lock()) {
                self->setNeedsLayout();
                if (self->heightChangedBlock) self->heightChangedBlock();
            }
        };
        contentView()->addSubview(childView_);
    }
    return childView_;
}

// ---- Taps ----

void KRTBBSTopicPostDetailUITableViewCell::popImage(const std::shared_ptr<ui::Button>& button) {
    // The rows' buttons pop with the values spread evenly over the animation.
    forum_count_buttons::popPicture(*button, false);
}

// The animation starts at once, before the owner's block runs and even when none is set. The count
// in the title is not changed here.
void KRTBBSTopicPostDetailUITableViewCell::supportTouch() {
    popImage(supportButton());
    if (supportTouchBlock) supportTouchBlock(supportButton());
}

void KRTBBSTopicPostDetailUITableViewCell::opposeTouch() {
    popImage(opposeButton());
    if (opposeTouchBlock) opposeTouchBlock(opposeButton());
}

void KRTBBSTopicPostDetailUITableViewCell::replyTouch() {
    if (replyTouchBlock) replyTouchBlock(replyButton());
}

void KRTBBSTopicPostDetailUITableViewCell::markupLabelDidSelectLinkWithURL(ui::MarkupLabel&, const std::string& url) {
    forum_post_views::routeLink(url);
}

// ---- Reuse and layout ----

void KRTBBSTopicPostDetailUITableViewCell::prepareForReuse() {
    QVTableViewCell::prepareForReuse();
    // Reads the members, not the getters, which would build the missing views only to remove them.
    // Views that were never made are null and are skipped.
    const std::vector<std::shared_ptr<ui::View>> built = {iconImage_,    nameLabel_,    supportButton_, opposeButton_,
                                                          replyButton_,  contentLabel_, timeLabel_,     childView_};
    for (const auto& view : built)
        if (view) view->removeFromSuperview();
    // Removal has to come before the pointers are dropped, because the content view holds its
    // subviews too and would go on showing them.
    for (const auto& view : contentImageViews_) view->removeFromSuperview();
    iconImage_.reset();
    nameLabel_.reset();
    supportButton_.reset();
    opposeButton_.reset();
    replyButton_.reset();
    contentLabel_.reset();
    timeLabel_.reset();
    childView_.reset();
    contentImageViews_.clear();
    // With no post left, a late download finds nothing to fill in. The handler blocks are kept, so
    // an owner whose blocks refer to a certain post must set them again for the next one.
    module_.reset();
}

// The getters used here build missing views, so even a cell without a post gets its avatar, labels
// and buttons. Each frame starts from the one above it, which fixes the order: time, quote, text,
// pictures.
void KRTBBSTopicPostDetailUITableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const double width = contentView()->frame().size.width;
    const double cellWidth = frame().size.width;
    const double left = iconImage()->frame().maxX() + 8;
    nameLabel()->setFrame({left, 8, width - 16 - 83, 18});
    timeLabel()->setFrame({left, nameLabel()->frame().maxY() + 8, 150, 20});
    // The buttons are placed from the cell's right edge. At a width of 320 support starts at 164,
    // oppose at 214 and reply at 270.
    replyButton()->setFrame({cellWidth - 50, 8, 50, 25});
    opposeButton()->setFrame({cellWidth - 106, 8, 50, 25});
    supportButton()->setFrame({cellWidth - 156, 8, 50, 25});
    // Lower edge of the last block placed. The time label ends at 8 + 18 + 8 + 20 = 54, so a quote
    // starts at 62; without one the text starts there.
    double top = timeLabel()->frame().maxY();
    if (module_ && module_->upost && childView()) {
        childView_->setFrame({8, top + 8, width - 16, KRTBBSReplyChildView::heightRowWithModule(*module_->upost, width - 16)});
        top = childView_->frame().maxY();
    }
    const double textHeight = module_ ? heightContentWithModule(*module_, width) : 0;
    contentLabel()->setFrame({8, top + 8, width - 16, textHeight});
    // Three squares with two gaps and two margins of 8 fill the width: 320 gives (320 - 32) / 3 =
    // 96, with columns at 8, 112 and 216.
    const double side = (width - 32) / 3;
    for (std::size_t index = 0; index < contentImageViews_.size(); ++index) {
        // The integer division is done before the cast, so it yields whole rows. Index 4 lands in
        // row 1, column 1: x 112, and 5 + 104 below the text.
        const double row = static_cast<double>(index / 3);
        const double column = static_cast<double>(index % 3);
        contentImageViews_[index]->setFrame(
            {8 + column * (side + 8), contentLabel()->frame().maxY() + 5 + row * (side + 8), side, side});
    }
}
