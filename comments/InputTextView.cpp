#include "comments/InputTextView.h"

#include "platform/graphics/Font.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"

#include <algorithm>

namespace {

constexpr double kInputButtonSide = 44;
constexpr double kInputTextInset = 6;

}  // namespace

void InputTextView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double width = frame.size.width;
    voiceButton = ui::Button::create(gfx::Rect{0, 0, kInputButtonSide, kInputButtonSide});
    publishButton = ui::Button::create(gfx::Rect{width - kInputButtonSide, 0, kInputButtonSide, kInputButtonSide});
    publishButton->setTitle("发送", ui::ControlStates::Normal);
    const double textWidth = std::max(0.0, width - 2 * kInputButtonSide);
    textView = ui::TextView::create({kInputButtonSide, kInputTextInset, textWidth, kBarHeight - 2 * kInputTextInset});
    textView->setFont(gfx::Font::systemFont(14));
    placeHolderLabel = ui::Label::create({ui::TextView::kLineFragmentPadding, 0, textWidth, kBarHeight - 2 * kInputTextInset});
    placeHolderLabel->setFont(gfx::Font::systemFont(14));
    placeHolderLabel->setTextColor(gfx::Color::gray());
    textView->addSubview(placeHolderLabel);
    addSubview(voiceButton);
    addSubview(textView);
    addSubview(publishButton);
}

std::string InputTextView::editText() const { return textView ? textView->text() : std::string(); }

void InputTextView::resetInputTextFrame(double duration) {
    const auto parent = superview();
    if (!parent) return;
    const gfx::Rect bar = frame();
    const gfx::Rect bottom{bar.origin.x, parent->bounds().size.height - kBarHeight, bar.size.width, kBarHeight};
    const std::weak_ptr<InputTextView> weakSelf = sharedAs<InputTextView>();
    ui::View::animateWithDuration(duration, [weakSelf, bottom] {
        if (const auto self = weakSelf.lock()) self->setFrame(bottom);
    });
}
