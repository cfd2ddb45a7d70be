/*
 * Lays out the top block of a topic page and sizes it to its title. initWithFrame creates the
 * subviews at fixed offsets, with the title at height zero. initHeadView then fills them from a
 * post and asks for a layout pass, in which layoutSubviews measures the title and changes the
 * view's own height to fit. Taps travel through weak references to the public handler blocks, so
 * an owner can set or replace a block at any time after creation.
 */
#include "forum/KRTBBsTopicPostDetailHeadView.h"

#include "core/RemoteImages.h"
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
#include "ui/QVLabel.h"

namespace {

constexpr double kHeadAvatarSide = 45;

gfx::Color headButtonBlue() { return gfx::Color::rgb255(103, 178, 250); }

}  // namespace

// The member pointer names which handler block the button serves. It is resolved on the view at
// the moment of the tap, so a block assigned after initWithFrame still works, and an unset block
// makes the tap do nothing.
std::shared_ptr<ui::Button> KRTBBsTopicPostDetailHeadView::smallButton(const gfx::Rect& frame, const std::string& title,
                                                                      ButtonBlock KRTBBsTopicPostDetailHeadView::*block) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->layer()->setCornerRadius(3);
    button->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleRightMargin);
    if (!title.empty()) {
        button->setTitle(title, ui::ControlStates::Normal);
        button->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
        button->setBackgroundColor(headButtonBlue());
        button->titleLabel()->setFont(gfx::Font::systemFont(13));
    } else {
        // An empty title means a picture button: it gets no text, colour or font, and the mask
        // clips its image to the rounded corners.
        button->layer()->setMasksToBounds(true);
    }
    const std::weak_ptr<KRTBBsTopicPostDetailHeadView> weak = sharedAs<KRTBBsTopicPostDetailHeadView>();
    // The button owns this action, so a strong reference to the button inside it would form a
    // cycle and keep both alive.
    const std::weak_ptr<ui::Button> weakButton = button;
    button->addTarget(
        weak,
        [weak, weakButton, block] {
            const auto self = weak.lock();
            const auto tapped = weakButton.lock();
            if (self && tapped && (*self).*block) ((*self).*block)(tapped);
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void KRTBBsTopicPostDetailHeadView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double width = frame.size.width;
    ui::bindBackgroundColor(sharedAs<KRTBBsTopicPostDetailHeadView>(), "BG");

    iconImage_ = ui::ImageView::create({8, 8, kHeadAvatarSide, kHeadAvatarSide});
    // Half of the 45-point side, which together with clipping turns the square picture into a
    // circle.
    iconImage_->layer()->setCornerRadius(22.5);
    iconImage_->setClipsToBounds(true);
    iconImage_->setUserInteractionEnabled(true);
    const std::weak_ptr<KRTBBsTopicPostDetailHeadView> weak = sharedAs<KRTBBsTopicPostDetailHeadView>();
    iconImage_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock(); self && self->iconTapBlock) self->iconTapBlock(self->iconImage_);
    }));
    addSubview(iconImage_);

    // The buttons are placed from right to left, each from the frame of the one before, so the
    // creation order matters. At width 320 the share button starts at 272, the order button at 214
    // and the favourite button at 166, with 8 points between neighbours.
    shareBtn_ = smallButton({width - 48, 8, 40, 20}, "分享", &KRTBBsTopicPostDetailHeadView::shareTouchBlock);
    ascBtn_ = smallButton({shareBtn_->frame().origin.x - 58, 8, 50, 20}, "", &KRTBBsTopicPostDetailHeadView::ascTouchBlock);
    collectionBtn_ =
        smallButton({ascBtn_->frame().origin.x - 48, 8, 40, 20}, "收藏", &KRTBBsTopicPostDetailHeadView::collectTouchBlock);

    const double left = iconImage_->frame().maxX() + 8;
    nameLabel_ = forum_post_views::nameLabel();
    nameLabel_->setFrame({left, 8, width - 40 - 50 - 45 - 40, 25});
    addSubview(nameLabel_);

    timeLabel_ = forum_post_views::timeLabel();
    timeLabel_->setFrame({left, nameLabel_->frame().maxY() + 4, width - iconImage_->frame().maxX() - 24 - 50, 25});
    timeLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleRightMargin);
    addSubview(timeLabel_);

    titleLabel_ = QVLabel::create({8, timeLabel_->frame().maxY() + 8, width - 16, 0});
    titleLabel_->setFont(gfx::Font::named("Helvetica-Bold", 16));
    titleLabel_->setTextAlignment(gfx::TextAlignment::Left);
    titleLabel_->setBackgroundColor(gfx::Color::clear());
    titleLabel_->setNumberOfLines(0);
    addSubview(titleLabel_);

    // Until a post is set the title has no height, so with the fixed rows above it the view ends
    // at 8 + 25 + 4 + 25 + 8 = 70.
    setFrame({frame.origin.x, frame.origin.y, width, titleLabel_->frame().maxY()});
}

void KRTBBsTopicPostDetailHeadView::initHeadView(std::shared_ptr<KRTBBSPostModel> module, long isFav,
                                                 const std::string& order) {
    // The post and favourite state are stored even when the post is null, but the subviews then
    // keep what they showed. Empty author, date or subject fields likewise leave the earlier text
    // in place.
    module_ = std::move(module);
    isFav_ = isFav;
    if (!module_) return;
    imageWithUrlStr(iconImage_, module_->avatar_middle, gfx::ImageLibrary::shared().imageNamed("user_default1"));
    if (!module_->author.empty()) nameLabel_->setText(module_->author);
    if (!module_->dateline.empty()) timeLabel_->setText(forum_post_views::relativeTime(module_->dateline));
    if (!module_->subject.empty()) titleLabel_->setText(module_->subject);
    if (isFav_ == 1) collectionBtn_->setTitle(std::string("已收藏"), ui::ControlStates::Normal);
    // Any order other than "asc", the empty one included, shows the descending picture.
    ascImageName_ = order == "asc" ? "bbs_paixu_asc" : "bbs_paixu_desc";
    ascBtn_->setImage(gfx::ImageLibrary::shared().imageNamed(ascImageName_), ui::ControlStates::Normal);
    setNeedsLayout();
}

// Returns 0 without a post or subject, which collapses the title. Otherwise the text is wrapped at
// the given width less 53 for the avatar column and 16 more: 320 gives 251.
double KRTBBsTopicPostDetailHeadView::heightTitleWithModule(const KRTBBSPostModel* module, double titleSizeW) {
    if (!module || module->subject.empty()) return 0;
    return gfx::TextMeasurer::current()
        ->measure(module->subject, gfx::Font::systemFont(16), titleSizeW - (8 + kHeadAvatarSide) - 16,
                  gfx::LineBreakMode::WordWrap)
        .size.height;
}

void KRTBBsTopicPostDetailHeadView::layoutSubviews() {
    ui::View::layoutSubviews();
    gfx::Rect title = titleLabel_->frame();
    title.size.height = heightTitleWithModule(module_.get(), frame().size.width);
    titleLabel_->setFrame(title);
    const gfx::Rect own = frame();
    // Resizing inside a layout pass settles, because the height depends on the subject and the
    // width alone and neither changes here. A title 40 high starting at 70 gives 110 + 8 = 118.
    setFrame({own.origin.x, own.origin.y, own.size.width, title.maxY() + 8});
}
