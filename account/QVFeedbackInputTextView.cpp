/*
 * Lays out a one-line bar by hand, placing a square button and a text field side by side from the
 * view's size at creation.
 */
#include "account/QVFeedbackInputTextView.h"

#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"

namespace {

constexpr double kFeedbackBarMargin = 5;

}  // namespace

std::shared_ptr<QVFeedbackInputTextView> QVFeedbackInputTextView::create(const gfx::Rect& frame) {
    return make<QVFeedbackInputTextView>(frame);
}

void QVFeedbackInputTextView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    const auto size = bounds().size;
    // The margin is taken off above and below: a bar of 320 by 44 gives a side of 34.
    const double side = size.height - 2 * kFeedbackBarMargin;
    chooseButton_ = ui::Button::create(ui::ButtonType::Custom);
    chooseButton_->setImage(gfx::ImageLibrary::shared().imageNamed(""), ui::ControlStates::Normal);
    chooseButton_->setFrame({kFeedbackBarMargin, kFeedbackBarMargin, side, side});
    addSubview(chooseButton_);
    // In that bar the field starts at 5 + 34 + 5 = 44 and is 320 - 5 - 44 = 271 wide.
    const double fieldLeft = kFeedbackBarMargin + side + kFeedbackBarMargin;
    textField_ = ui::TextField::create(gfx::Rect{fieldLeft, kFeedbackBarMargin, size.width - kFeedbackBarMargin - fieldLeft, side});
    textField_->setDelegate(sharedAs<ui::TextFieldDelegate>());
    addSubview(textField_);
}
