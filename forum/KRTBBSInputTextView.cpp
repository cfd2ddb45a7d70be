#include "forum/KRTBBSInputTextView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/core/Layer.h"

namespace {

constexpr double kReplyBarMargin = 5;
constexpr double kReplyBarSendWidth = 50;

}  // namespace

std::shared_ptr<KRTBBSInputTextView> KRTBBSInputTextView::create(const gfx::Rect& frame) {
    auto bar = make<KRTBBSInputTextView>(frame);
    bar->build();
    return bar;
}

void KRTBBSInputTextView::build() {
    const auto size = bounds().size;
    const double side = size.height - 2 * kReplyBarMargin;
    setBackgroundColor(gfx::Color::rgb255(245, 245, 245));
    using namespace ui::Autoresizing;

    pictureButton_ = ui::Button::create(ui::ButtonType::Custom);
    pictureButton_->setFrame({kReplyBarMargin, kReplyBarMargin, side, side});
    pictureButton_->setTitle("+", ui::ControlStates::Normal);
    pictureButton_->setTitleColor(gfx::Color::gray(), ui::ControlStates::Normal);
    addSubview(pictureButton_);

    textView_ = ui::TextView::create(
        {2 * kReplyBarMargin + side, kReplyBarMargin, size.width - 4 * kReplyBarMargin - side - kReplyBarSendWidth, side});
    textView_->setAutoresizingMask(FlexibleWidth);
    textView_->layer()->setCornerRadius(4);
    textView_->setBackgroundColor(gfx::Color::white());
    addSubview(textView_);

    sendButton_ = ui::Button::create(ui::ButtonType::Custom);
    sendButton_->setFrame({size.width - kReplyBarMargin - kReplyBarSendWidth, kReplyBarMargin, kReplyBarSendWidth, side});
    sendButton_->setAutoresizingMask(FlexibleLeftMargin);
    sendButton_->setTitle("发送", ui::ControlStates::Normal);
    sendButton_->setTitleColor(gfx::Color::rgb255(103, 178, 250), ui::ControlStates::Normal);
    const std::weak_ptr<KRTBBSInputTextView> weak = sharedAs<KRTBBSInputTextView>();
    sendButton_->addTarget(
        weak, [weak](ui::Control&) { if (const auto self = weak.lock()) self->send(); },
        ui::ControlEvent::TouchUpInside);
    addSubview(sendButton_);
}

void KRTBBSInputTextView::send() {
    const auto images = std::move(pickedImages_);
    pickedImages_.clear();
    if (sendBlock_) sendBlock_(textView_->text(), images);
}

KRTBBSInputTextView::~KRTBBSInputTextView() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void KRTBBSInputTextView::setEditState(std::function<void(bool editing)> block) {
    editState_ = std::move(block);
    auto& centre = fnd::NotificationCenter::defaultCenter();
    centre.removeObserver(this);
    for (const bool editing : {true, false}) {
        centre.addObserver(
            this, editing ? ui::kTextViewTextDidBeginEditingNotification : ui::kTextViewTextDidEndEditingNotification,
            [this, editing](const fnd::Notification&) {
                if (editState_) editState_(editing);
            },
            textView_.get());
    }
}

void KRTBBSInputTextView::resetInputTextFrame(double duration) {
    const auto parent = superview();
    if (!parent) return;
    const gfx::Rect resting{0, parent->bounds().size.height - frame().size.height, frame().size.width, frame().size.height};
    const std::weak_ptr<KRTBBSInputTextView> weak = sharedAs<KRTBBSInputTextView>();
    ui::View::animate(duration, [weak, resting] {
        if (const auto self = weak.lock()) self->setFrame(resting);
    });
}
