#include "comments/InputTextView.h"

#include "account/UserLoginViewController.h"
#include "net/QVAccount.h"
#include "platform/graphics/Font.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"

#include <algorithm>

namespace {

constexpr double kInputButtonSide = 44;
constexpr double kInputTextInset = 6;

// The navigation stack of the screen that shows `view`, found along the responder chain.
std::shared_ptr<ui::NavigationController> navigationOf(const ui::View& view) {
    for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder()) {
        if (const auto controller = std::dynamic_pointer_cast<ui::ViewController>(responder)) {
            if (auto navigation = controller->navigationController()) return navigation;
        }
    }
    return nullptr;
}

}  // namespace

void InputTextView::initWithFrame(const gfx::Rect& frame) {
    ui::View::initWithFrame(frame);
    buildParts(frame.size.width);
    textView->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(sharedAs<InputTextView>()));
    observeKeyboard();
}

InputTextView::~InputTextView() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void InputTextView::observeKeyboard() {
    const std::weak_ptr<InputTextView> weak = sharedAs<InputTextView>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const fnd::Notification& note) {
        if (const auto self = weak.lock()) self->keyboardWillShow(note.userInfo);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->keyboardWillHide();
    });
}

void InputTextView::keyboardWillShow(const fnd::Json& userInfo) {
    const auto parent = superview();
    const auto keyboard = ui::Keyboard::rectFromUserInfo(userInfo, ui::kKeyboardFrameEndUserInfoKey);
    if (!followsKeyboard_ || !parent || !keyboard) return;
    const double keyboardTop = parent->convertRectFromView(*keyboard, nullptr).minY();
    const gfx::Rect bar = frame();
    if (!restingFrame_) restingFrame_ = bar;
    setFrame({bar.origin.x, keyboardTop - bar.size.height, bar.size.width, bar.size.height});
}

void InputTextView::keyboardWillHide() {
    if (!restingFrame_) return;
    const gfx::Rect resting = *restingFrame_;
    restingFrame_.reset();
    if (followsKeyboard_) setFrame(resting);
}

void InputTextView::buildParts(double width) {
    voiceButton = ui::Button::create(gfx::Rect{0, 0, kInputButtonSide, kInputButtonSide});
    publishButton = ui::Button::create(gfx::Rect{width - kInputButtonSide, 0, kInputButtonSide, kInputButtonSide});
    publishButton->setTitle("发送", ui::ControlStates::Normal);
    addSubview(voiceButton);
    addTextView(kInputButtonSide, std::max(0.0, width - 2 * kInputButtonSide));
    addSubview(publishButton);
}

void InputTextView::addTextView(double x, double width) {
    textView = ui::TextView::create({x, kInputTextInset, width, kBarHeight - 2 * kInputTextInset});
    textView->setFont(gfx::Font::systemFont(14));
    placeHolderLabel = ui::Label::create({ui::TextView::kLineFragmentPadding, 0, width, kBarHeight - 2 * kInputTextInset});
    placeHolderLabel->setFont(gfx::Font::systemFont(14));
    placeHolderLabel->setTextColor(gfx::Color::gray());
    placeHolderLabel->setText("说点什么吧");
    textView->addSubview(placeHolderLabel);
    addSubview(textView);
}

void InputTextView::editText() {
    addNotifition();
    if (textView) textView->becomeFirstResponder();
}

std::string InputTextView::typedText() const { return textView ? textView->text() : std::string(); }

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

void InputTextView::showPlaceholder() {
    if (placeHolderLabel) placeHolderLabel->setHidden(!typedText().empty());
}

bool InputTextView::responds(Op op) const {
    return op == Op::ShouldBeginEditing || op == Op::DidBeginEditing || op == Op::DidEndEditing ||
           op == Op::DidChange;
}

bool InputTextView::textViewShouldBeginEditing(ui::TextView& /*view*/) {
    if (QVAccount::isLogined()) return true;
    // A signed-out user signs in first; the text stays as it is.
    if (const auto navigation = navigationOf(*this)) {
        auto login = ui::ViewController::create<UserLoginViewController>();
        login->setTitle("昵称创建");
        login->setBarExit(true);
        navigation->pushViewController(login, true);
    }
    return false;
}

void InputTextView::textViewDidBeginEditing(ui::TextView& /*view*/) {
    if (const auto block = editState_) block(true);
}

void InputTextView::textViewDidEndEditing(ui::TextView& /*view*/) {
    showPlaceholder();
    if (const auto block = editState_) block(false);
}

void InputTextView::textViewDidChange(ui::TextView& /*view*/) { showPlaceholder(); }
