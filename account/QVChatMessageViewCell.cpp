/*
 * Builds a chat row's views, fills them from one message and positions them by hand.
 * setChatMessage keeps a copy of the message and requests a layout pass, in which layout reads
 * that copy to place the avatar, text, bubble and picture, mirrored for the user's own messages.
 * The table's row height comes from a static method that repeats the same width limit and
 * measurements without a cell, so its padding and the frames in layout must change together. Taps
 * on the bubble or picture are passed to the delegate if it says it responds.
 */
#include "account/QVChatMessageViewCell.h"

#include "core/AppConfig.h"
#include "core/RemoteImages.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/table/TableView.h"

#include <cmath>

namespace {

constexpr double kChatAvatarSide = 35;

// Shared by the label and by chatTextSize; if the two used different fonts, the measured frame
// would no longer fit the drawn text.
gfx::Font chatContentFont() { return AppConfig::fontCustomWithSize(15); }

gfx::Size chatTextSize(const std::string& text, double maxWidth) {
    return gfx::TextMeasurer::current()->measure(text, chatContentFont(), maxWidth).size;
}

}  // namespace

void QVChatMessageViewCell::initWithStyle(ui::TableViewCellStyle style, const std::string& reuseIdentifier) {
    QVTableViewCell::initWithStyle(style, reuseIdentifier);
    // The order of these calls sets the stacking: the bubble goes in before the label, the picture
    // becomes a child of the bubble, and the spinner a child of the picture.
    iconImageView();
    bubbleButton();
    contentLabel();
    contentImageView();
    activityIndicatorView();
}

// ---- Subviews (made on first access) ----

const std::shared_ptr<ui::ImageView>& QVChatMessageViewCell::iconImageView() {
    if (iconImageView_) return iconImageView_;
    iconImageView_ = ui::ImageView::create();
    // Half of kChatAvatarSide (35 / 2), which makes the avatar a circle; change the two together.
    iconImageView_->layer()->setCornerRadius(17.5);
    iconImageView_->setClipsToBounds(true);
    contentView()->addSubview(iconImageView_);
    return iconImageView_;
}

const std::shared_ptr<ui::Label>& QVChatMessageViewCell::contentLabel() {
    if (contentLabel_) return contentLabel_;
    contentLabel_ = ui::Label::create();
    contentLabel_->setFont(chatContentFont());
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(contentLabel_);
    return contentLabel_;
}

const std::shared_ptr<ui::Button>& QVChatMessageViewCell::bubbleButton() {
    if (bubbleButton_) return bubbleButton_;
    bubbleButton_ = ui::Button::create(ui::ButtonType::Custom);
    bubbleButton_->setClipsToBounds(true);
    bubbleButton_->imageView()->setContentMode(ui::ContentMode::ScaleToFill);
    // The cell owns the button and the button keeps this block, so a strong capture would form a
    // cycle and the cell would not be freed.
    const std::weak_ptr<QVChatMessageViewCell> weak = sharedAs<QVChatMessageViewCell>();
    bubbleButton_->addTarget(
        weak, [weak](ui::Control&) { if (const auto self = weak.lock()) self->actionBubbleBtnPressed(); },
        ui::ControlEvent::TouchUpInside);
    // Below the label, so the text draws over its bubble.
    if (contentLabel_) {
        contentView()->insertSubviewBelowSubview(bubbleButton_, contentLabel_);
    } else {
        contentView()->addSubview(bubbleButton_);
    }
    return bubbleButton_;
}

const std::shared_ptr<ui::ImageView>& QVChatMessageViewCell::contentImageView() {
    if (contentImageView_) return contentImageView_;
    contentImageView_ = ui::ImageView::create();
    // Fill crops where fit would leave gaps: layout makes this view 8 points larger than the
    // scaled picture in both directions, so the proportions differ slightly.
    contentImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    contentImageView_->setClipsToBounds(true);
    // The tap recogniser added below needs this view to take touches itself.
    contentImageView_->setUserInteractionEnabled(true);
    const std::weak_ptr<QVChatMessageViewCell> weak = sharedAs<QVChatMessageViewCell>();
    contentImageView_->addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](auto&) {
        if (const auto self = weak.lock()) self->imageViewTapEvent();
    }));
    // As a child of the bubble, the picture is placed in the bubble's coordinates and clipped to
    // its bounds. The accessor also creates the bubble if it does not exist yet.
    bubbleButton()->addSubview(contentImageView_);
    return contentImageView_;
}

const std::shared_ptr<ui::ActivityIndicatorView>& QVChatMessageViewCell::activityIndicatorView() {
    if (activityIndicatorView_) return activityIndicatorView_;
    activityIndicatorView_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
    activityIndicatorView_->setHidesWhenStopped(true);
    contentImageView()->addSubview(activityIndicatorView_);
    return activityIndicatorView_;
}

// ---- Filling ----

void QVChatMessageViewCell::setChatMessage(const QVChatMessage& message) {
    chatMessage_ = message;
    const bool own = message.isSender();
    auto& images = gfx::ImageLibrary::shared();
    contentLabel()->setText(message.content);
    iconImageView()->setImage(images.imageNamed(own ? "user_default" : "user_default1"));
    // The bubble's size varies with the message, so its background has to be a stretchable image.
    bubbleButton()->setBackgroundImage(
        images.imageNamed(own ? "feedback_user_box_bgV" : "feedback_kefu_box_bgV").stretchable(40, 30),
        ui::ControlStates::Normal);
    if (message.isPicture()) {
        activityIndicatorView()->startAnimating();
        // The image may arrive after the cell is gone, so the callback holds only a weak reference
        // to the spinner.
        const std::weak_ptr<ui::ActivityIndicatorView> indicator = activityIndicatorView();
        imageWithUrlStr(contentImageView(), message.thumb_url, gfx::Image(), nullptr,
                        [indicator](const ui::ImageLoadResult&) {
                            if (const auto shown = indicator.lock()) shown->stopAnimating();
                        });
        contentImageView()->setHidden(false);
    } else {
        // A reused cell may still hold the picture of an earlier row, so a text message clears it
        // as well as hiding the view.
        contentImageView()->setImage(gfx::Image());
        contentImageView()->setHidden(true);
    }
    // The new message can change both the side and the sizes, so the frames are worked out again
    // in layoutSubviews.
    setNeedsLayout();
}

// ---- Layout ----

gfx::Size QVChatMessageViewCell::imageCompressForSize(gfx::Size size, double targetWidth) {
    // Written as a negated comparison so that a NaN width is refused along with zero and negative
    // ones, which also keeps the division below away from zero. At a target of 284, a 200 by 100
    // picture becomes 284 by 142, and a 0 by 0 one becomes 284 by 284.
    if (!(size.width > 0) || !std::isfinite(size.width) || !std::isfinite(size.height) || size.height < 0)
        return {targetWidth, targetWidth};
    return {targetWidth, size.height * targetWidth / size.width};
}

void QVChatMessageViewCell::layoutSubviews() {
    QVTableViewCell::layoutSubviews();
    layout();
}

// Relies on chatMessage_ alone, so it can run again at any width. In a row 375 wide the content
// limit is 284.
void QVChatMessageViewCell::layout() {
    const double width = contentView()->bounds().size.width;
    const double maxWidth = maximumContentWidth(width);
    const bool own = chatMessage_.isSender();
    const auto picture = imageCompressForSize({chatMessage_.width, chatMessage_.height}, maxWidth);
    // In a 375-wide row the user's avatar spans 332 to 367 and the service's 8 to 43, each 8
    // points from its edge.
    iconImageView()->setFrame({own ? width - 43 : 8, 8, kChatAvatarSide, kChatAvatarSide});

    const auto label = chatTextSize(chatMessage_.content, maxWidth);
    // The text stops 20 points short of the avatar on either side. With a 100-wide text in a
    // 375-wide row, the user's label spans 212 to 312 and the service's 63 to 163.
    const gfx::Rect labelFrame{own ? width - 63 - label.width : 63, 16, label.width, label.height};
    contentLabel()->setFrame(labelFrame);

    gfx::Rect bubble;
    if (!chatMessage_.url.empty()) {
        // In a 375-wide row a 284-wide picture gives a 308-wide bubble: 19 to 327 for the user, 47
        // to 355 for the service.
        bubble = {own ? width - 72 - picture.width : 47, 8, picture.width + 24, picture.height + 16};
    } else {
        // The uneven offsets put the wider margin on the avatar's side. A 100-wide text in a
        // 375-wide row gets a bubble from 203 to 327, or from 47 to 171 for the service, so the
        // edges near the avatars match those of picture bubbles.
        bubble = {labelFrame.origin.x - (own ? 9 : 16), labelFrame.origin.y - 8, label.width + 24, label.height + 16};
    }
    bubbleButton()->setFrame(bubble);
    // The bubble's tail side gets the wider margin.
    contentImageView()->setFrame({own ? 4.0 : 12.0, 4, bubble.size.width - 16, bubble.size.height - 8});
    // Bounds, not frame: the spinner is a child of the picture view, so its centre is given in
    // that view's own coordinates.
    const auto pictureBounds = contentImageView()->bounds();
    activityIndicatorView()->setCenter({pictureBounds.size.width / 2, pictureBounds.size.height / 2});
}

// The 32 points are the 8 above the bubble, the 16 by which the bubble is taller than its content,
// and 8 below. A text 18 tall gives a row of 50, with the bubble from 8 to 42. The result fits
// layout only while the cell's content view is as wide as the table.
double QVChatMessageViewCell::heightOfCellOnTableView(const ui::TableView& tableView, const QVChatMessage& message) {
    const double maxWidth = maximumContentWidth(tableView.frame().size.width);
    if (message.isPicture()) return imageCompressForSize({message.width, message.height}, maxWidth).height + 32;
    return chatTextSize(message.content, maxWidth).height + 32;
}

// ---- Taps ----

void QVChatMessageViewCell::actionBubbleBtnPressed() {
    // The delegate is held weakly and may be gone. Its responds returns false by default, so a
    // delegate must override that as well as the callback to be told.
    const auto target = delegate.lock();
    if (target && target->responds(QVChatMessageViewCellDelegate::Op::DidClickedButtonOnMessageViewCell))
        target->didClickedButtonOnMessageViewCell(*this);
}

void QVChatMessageViewCell::imageViewTapEvent() {
    const auto target = delegate.lock();
    if (target && target->responds(QVChatMessageViewCellDelegate::Op::MessageViewCellOnClickImageView))
        target->messageViewCellOnClickImageView(*this, contentImageView());
}
