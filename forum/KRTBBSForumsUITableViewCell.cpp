/*
 * Draws one topic of a board list: author, time, subject, up to three pictures to a row, and the
 * support and reply counts. The static height functions let the table size a row before a cell
 * exists, so they must be kept in step with layoutSubviews. setModule stores the topic and fills
 * the views, which are built on first use by their accessors; layoutSubviews then places them.
 * prepareForReuse throws the views away, which is why setModule can skip empty fields without
 * showing an earlier topic's values. Taps leave through the three blocks set by the owner.
 */
#include "forum/KRTBBSForumsUITableViewCell.h"

#include "app/NetworkState.h"
#include "app/SettingValues.h"
#include "core/RemoteImages.h"
#include "forum/ForumCountButtons.h"
#include "forum/ForumFadingPicture.h"
#include "forum/ForumPostViews.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "platform/ui/theme/ThemeManager.h"
#include "ui/QVLabel.h"

#include <cmath>

namespace {

// Used in the height functions as well as in the layout, so a change moves both.
constexpr double kAvatarSide = 45;
constexpr double kStickyMarkWidth = 35;

gfx::Image named(const char* name) { return gfx::ImageLibrary::shared().imageNamed(name); }

}  // namespace

void KRTBBSForumsUITableViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // Takes over the mask set just above, so the content view widens with the cell.
    contentView()->setAutoresizingMask(autoresizingMask());
    ui::bindBackgroundColor(sharedAs<KRTBBSForumsUITableViewCell>(), "FORUM");
}

// ---- Heights ----

double KRTBBSForumsUITableViewCell::heightContentWithModule(const KRTBBSTopicModel& module, double contentSizeW) {
    // Uses the 16-point font of contentLabel; if one changes, the other must too, or subjects are
    // cut off. A width of 320 leaves 320 - 45 - 24 = 251 points for the text.
    return gfx::TextMeasurer::current()
        ->measure(module.subject, gfx::Font::systemFont(16), contentSizeW - kAvatarSide - 24, gfx::LineBreakMode::CharWrap)
        .size.height;
}

double KRTBBSForumsUITableViewCell::heightImageViewsWithModule(const KRTBBSTopicModel& module, double contentSizeW) {
    // Part-filled rows count as full ones: 4 pictures make 2 rows, and none makes 0, which brings
    // the whole height to 0.
    const double rows = std::ceil(static_cast<double>(module.img_list.size()) / 3.0);
    // For 4 pictures at width 320 this is 2 * 288 / 3 + 2 * 8 = 208.
    return rows * (contentSizeW - 32) / 3 + rows * 8;
}

double KRTBBSForumsUITableViewCell::heightRowWithModule(const KRTBBSTopicModel& module, double contentSizeW) {
    // The fixed parts add up to 87, so 4 pictures and a subject 20 points high give 208 + 20 + 87
    // = 315 at width 320.
    const double height = heightImageViewsWithModule(module, contentSizeW) +
                          heightContentWithModule(module, contentSizeW) + 8 + 8 + 10 + 61;
    // Narrowing to float first drops tiny rounding errors of the double, which would otherwise
    // push a whole number up by one point.
    return std::ceil(static_cast<float>(height));
}

// ---- Filling ----

void KRTBBSForumsUITableViewCell::setModule(const std::optional<KRTBBSTopicModel>& module) {
    // An empty topic leaves the cell untouched, including whatever it showed before.
    if (!module) return;
    // Must be stored before contentImageViews() is called below, since that reads the picture list
    // from here.
    module_ = module;
    const auto placeholder = named("user_default1");
    imageWithUrlStr(iconImage(), module->avatar_small, placeholder);
    if (!module->author.empty()) nameLabel()->setText(module->author);
    // The time shown is the last reply's, so that is the field tested (an empty one shows none).
    if (!module->lastpost.empty()) timeLabel()->setText(forum_post_views::relativeTime(module->lastpost));
    if (!module->subject.empty()) contentLabel()->setText(module->subject);
    // Called for its effect: the first call builds the thumbnails and starts loading them.
    if (!module->img_list.empty()) contentImageViews();
    if (!module->replies.empty()) commentButton()->setTitle(module->replies, ui::ControlStates::Normal);
    supportButton()->setTitle(std::to_string(module->support), ui::ControlStates::Normal);
    // The text and pictures set here change the frames, which are worked out in layoutSubviews.
    setNeedsLayout();
}

// ---- Views, made on first use ----

const std::shared_ptr<ui::Button>& KRTBBSForumsUITableViewCell::zhidingButton() {
    if (!zhidingButton_) {
        zhidingButton_ = ui::Button::create(ui::ButtonType::Custom);
        zhidingButton_->setTitle(std::string("置顶"), ui::ControlStates::Normal);
        zhidingButton_->titleLabel()->setFont(gfx::Font::systemFont(10));
        zhidingButton_->setTitleColor(gfx::Color::red(), ui::ControlStates::Normal);
        zhidingButton_->layer()->setBorderColor(gfx::Color::red());
        zhidingButton_->layer()->setBorderWidth(1);
        zhidingButton_->layer()->setCornerRadius(3);
        // Starts hidden because the layout builds this mark for normal topics too; the owner of
        // the cell shows it for sticky ones.
        zhidingButton_->setHidden(true);
        contentView()->addSubview(zhidingButton_);
    }
    return zhidingButton_;
}

const std::shared_ptr<ui::ImageView>& KRTBBSForumsUITableViewCell::iconImage() {
    if (!iconImage_) {
        // The frame is set here once. layoutSubviews does not move the avatar but takes its right
        // edge, 8 + 45 = 53, as the start of the text column.
        iconImage_ = ui::ImageView::create(gfx::Rect{8, 8, kAvatarSide, kAvatarSide});
        // Half the side makes a circle, and the clipping below is what cuts the picture to it.
        iconImage_->layer()->setCornerRadius(kAvatarSide / 2);
        iconImage_->setClipsToBounds(true);
        iconImage_->setUserInteractionEnabled(true);
        // The cell owns the view, which owns the recognizer and its closure, so a strong capture
        // would keep the cell alive. The other tap handlers here do the same.
        const std::weak_ptr<KRTBBSForumsUITableViewCell> weak = sharedAs<KRTBBSForumsUITableViewCell>();
        iconImage_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
            if (const auto self = weak.lock()) self->iconTap();
        }));
        contentView()->addSubview(iconImage_);
    }
    return iconImage_;
}

const std::shared_ptr<ui::Label>& KRTBBSForumsUITableViewCell::nameLabel() {
    if (!nameLabel_) {
        nameLabel_ = forum_post_views::nameLabel();
        nameLabel_->setUserInteractionEnabled(true);
        const std::weak_ptr<KRTBBSForumsUITableViewCell> weak = sharedAs<KRTBBSForumsUITableViewCell>();
        nameLabel_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
            if (const auto self = weak.lock()) self->nameTap();
        }));
        contentView()->addSubview(nameLabel_);
    }
    return nameLabel_;
}

void KRTBBSForumsUITableViewCell::styleCountButton(const std::shared_ptr<ui::Button>& button) const {
    button->titleLabel()->setFont(gfx::Font::systemFont(12));
    button->setTitleColor(forum_count_buttons::countTitleColor(), ui::ControlStates::Normal);
    // Also puts the button into the content view, so the accessors that call this do not add it
    // themselves.
    contentView()->addSubview(button);
}

const std::shared_ptr<ui::Button>& KRTBBSForumsUITableViewCell::supportButton() {
    if (!supportButton_) {
        supportButton_ = ui::Button::create(ui::ButtonType::Custom);
        supportButton_->setImage(named("ding_normal"), ui::ControlStates::Normal);
        supportButton_->setImage(named("ding_high"), ui::ControlStates::Highlighted);
        supportButton_->setTitleEdgeInsets({0, 0, 0, -5});
        const std::weak_ptr<KRTBBSForumsUITableViewCell> weak = sharedAs<KRTBBSForumsUITableViewCell>();
        supportButton_->addTarget(
            weak, [weak] { if (const auto self = weak.lock()) self->supportTouch(); }, ui::ControlEvent::TouchUpInside);
        styleCountButton(supportButton_);
    }
    return supportButton_;
}

const std::shared_ptr<QVLabel>& KRTBBSForumsUITableViewCell::contentLabel() {
    if (!contentLabel_) {
        contentLabel_ = QVLabel::create();
        contentLabel_->setFont(gfx::Font::systemFont(16));
        contentLabel_->setBackgroundColor(gfx::Color::clear());
        contentLabel_->setNumberOfLines(0);
        contentView()->addSubview(contentLabel_);
    }
    return contentLabel_;
}

const std::shared_ptr<ui::Label>& KRTBBSForumsUITableViewCell::timeLabel() {
    if (!timeLabel_) {
        timeLabel_ = forum_post_views::timeLabel();
        contentView()->addSubview(timeLabel_);
    }
    return timeLabel_;
}

const std::shared_ptr<ui::Button>& KRTBBSForumsUITableViewCell::commentButton() {
    if (!commentButton_) {
        commentButton_ = ui::Button::create(ui::ButtonType::Custom);
        commentButton_->setImage(named("bbs_comment"), ui::ControlStates::Normal);
        commentButton_->setImage(named("bbs_comment"), ui::ControlStates::Highlighted);
        commentButton_->setTitleEdgeInsets({0, 0, 0, -4});
        commentButton_->setContentEdgeInsets({0, -8, 0, 0});
        // This button only displays the reply count and has no action, so it takes no touches.
        commentButton_->setUserInteractionEnabled(false);
        styleCountButton(commentButton_);
    }
    return commentButton_;
}

double KRTBBSForumsUITableViewCell::thumbnailSide() const {
    const double nameLeft = 8 + kAvatarSide + 8;
    // The 24 points are two gaps of 8 between three pictures and a margin of 8 at the right. A
    // content width of 310 gives (310 - 61 - 24) / 3 = 75.
    return (contentView()->frame().size.width - nameLeft - 24) / 3;
}

const std::vector<std::shared_ptr<ui::ImageView>>& KRTBBSForumsUITableViewCell::contentImageViews() {
    // Thumbnails are built once per topic; later calls return the same ones until prepareForReuse
    // empties the list.
    if (!contentImageViews_.empty() || !module_ || module_->img_list.empty()) return contentImageViews_;
    const double side = thumbnailSide();
    // Pictures are fetched if the setting is 1 or the device is on Wi-Fi; otherwise the
    // placeholder stays. This is decided when the thumbnails are built, not again later.
    const bool load = SettingValues::shared().showImg == 1 || onWiFi();
    const std::weak_ptr<KRTBBSForumsUITableViewCell> weak = sharedAs<KRTBBSForumsUITableViewCell>();
    for (std::size_t index = 0; index < module_->img_list.size(); ++index) {
        // The size is provisional, as the content view may not have its final width yet;
        // layoutSubviews sets the real frame.
        auto thumbnail = ui::ImageView::create(gfx::Rect{0, 0, side, side});
        thumbnail->setClipsToBounds(true);
        thumbnail->setUserInteractionEnabled(true);
        thumbnail->setContentMode(ui::ContentMode::ScaleAspectFill);
        // The index in img_list, which the picture browser later uses to open at the tapped
        // picture.
        thumbnail->setTag(static_cast<long>(index));
        // The thumbnail owns the recognizer, so its closure may not own the thumbnail in turn.
        const std::weak_ptr<ui::ImageView> weakThumbnail = thumbnail;
        thumbnail->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak, weakThumbnail](ui::GestureRecognizer&) {
            const auto self = weak.lock();
            if (const auto tapped = weakThumbnail.lock(); self && tapped) self->imgTap(tapped);
        }));
        contentView()->addSubview(thumbnail);
        if (load) {
            forum_post_views::loadFadingPicture(thumbnail, module_->img_list[index], named("placehold1"));
        } else {
            thumbnail->setImage(named("placehold1"));
        }
        contentImageViews_.push_back(std::move(thumbnail));
    }
    return contentImageViews_;
}

// ---- Taps ----

void KRTBBSForumsUITableViewCell::supportTouch() {
    forum_count_buttons::popPicture(*supportButton());
    // The button is passed along so that the owner can raise the count in its title once the vote
    // is accepted.
    if (supportTouchBlock) supportTouchBlock(supportButton());
}

void KRTBBSForumsUITableViewCell::imgTap(const std::shared_ptr<ui::ImageView>& tapped) {
    // Passes the existing list directly, since a tapped thumbnail proves that it has been built.
    if (imgTapBlock) imgTapBlock(tapped, contentImageViews_);
}

void KRTBBSForumsUITableViewCell::iconTap() {
    if (iconTapBlock) iconTapBlock(iconImage());
}

void KRTBBSForumsUITableViewCell::nameTap() {
    // The name shares the avatar's block but passes null, so a handler must not assume that it
    // gets a view.
    if (iconTapBlock) iconTapBlock(nullptr);
}

// ---- Reuse and layout ----

void KRTBBSForumsUITableViewCell::prepareForReuse() {
    QVTableViewCell::prepareForReuse();
    // Uses the members, not the accessors, because an accessor would build a missing view just to
    // remove it.
    const std::vector<std::shared_ptr<ui::View>> built = {iconImage_,   nameLabel_, supportButton_, contentLabel_,
                                                          timeLabel_,   commentButton_, zhidingButton_};
    for (const auto& view : built)
        if (view) view->removeFromSuperview();
    for (const auto& thumbnail : contentImageViews_) thumbnail->removeFromSuperview();
    // Dropping the views, not just emptying them, means that a late answer still holding one, such
    // as a vote's button, changes a view that is no longer shown.
    iconImage_.reset();
    nameLabel_.reset();
    supportButton_.reset();
    contentLabel_.reset();
    timeLabel_.reset();
    commentButton_.reset();
    zhidingButton_.reset();
    // Has to be emptied, or contentImageViews() would return the old topic's thumbnails for the
    // next one.
    contentImageViews_.clear();
    module_.reset();
}

void KRTBBSForumsUITableViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    const gfx::Rect cell = frame();
    // Leaves a 5-point border all round: a cell of 320 by 107 gets a content view of 310 by 97.
    contentView()->setFrame({5, 5, cell.size.width - 10, cell.size.height - 10});
    const double width = contentView()->frame().size.width;
    // Includes the 5-point top border, so it is 102 in that example, and the offsets of the bottom
    // line below are taken from it.
    const double bottom = contentView()->frame().maxY();
    const auto& avatar = iconImage();
    const double nameLeft = avatar->frame().maxX() + 8;
    // Asks the member directly; a mark that was never built counts as not sticky.
    const bool sticky = zhidingButton_ && !zhidingButton_->isHidden();
    // With a content width of 310 the name gets 310 - 120 - 45 - 16 = 129 points, or 94 beside a
    // sticky mark, which then starts at 61 + 94 + 8 = 163.
    nameLabel()->setFrame({nameLeft, 8, width - 120 - kAvatarSide - 16 - (sticky ? kStickyMarkWidth : 0), 18});
    zhidingButton()->setFrame({nameLabel()->frame().maxX() + 8, 8, kStickyMarkWidth, 15});
    supportButton()->setFrame({cell.size.width - 8 - 60, 8, 60, 25});
    supportButton()->setTitleColor(forum_count_buttons::countTitleColor(), ui::ControlStates::Normal);
    // A cell laid out before it has a topic gives the subject no height.
    const double subjectHeight = module_ ? heightContentWithModule(*module_, width - 24) : 0;
    contentLabel()->setFrame({nameLeft, nameLabel()->frame().maxY() + 8, width - kAvatarSide - 24, subjectHeight});
    // Worked out again because the content view has just been given its width.
    const double side = thumbnailSide();
    const double top = contentLabel()->frame().maxY() + 8;
    for (std::size_t index = 0; index < contentImageViews_.size(); ++index) {
        // Whole-number division picks the row: index 4 falls in row 1, column 1, which with a side
        // of 75 is x = 61 + 83 = 144 and y = top + 83.
        const double row = static_cast<double>(index / 3);
        const double column = static_cast<double>(index % 3);
        contentImageViews_[index]->setFrame({nameLeft + column * (side + 8), top + row * (side + 8), side, side});
    }
    // In the 107-point cell this runs from 74 to 94, and the comment button below from 69 to 94,
    // so the two share a bottom edge.
    timeLabel()->setFrame({8, bottom - 28, 150, 20});
    commentButton()->setFrame({cell.size.width - 12 - 80, bottom - 33, 80, 25});
    commentButton()->setTitleColor(forum_count_buttons::countTitleColor(), ui::ControlStates::Normal);
}
