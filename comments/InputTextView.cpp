/*
 * Puts a comment bar with voice button, text field and send button at the foot of a page and keeps
 * it in place while the user types. Keyboard notifications move the bar above the keyboard and
 * back, while text changes alter its height with the lower edge fixed. The text field's delegate
 * calls drive the rest: sign-in is checked before editing, the page is dimmed when it begins, and
 * the dimming goes when it ends. Moving and dimming work on the superview, so the bar has to be in
 * a page for them to take effect.
 */
#include "comments/InputTextView.h"

#include "account/UserLoginViewController.h"
#include "core/AppConfig.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/graphics/TextMeasurer.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/BaseScreenLinks.h"

#include <algorithm>
#include <cmath>

namespace {

const gfx::Color kBorderGrey = gfx::Color::rgb255(190, 190, 190);
constexpr double kBorderWidth = 0.5;
constexpr double kInfoToastSeconds = 3;

// The navigation stack of the screen that shows `view`, found along the responder chain.
std::shared_ptr<ui::NavigationController> navigationOf(const ui::View& view) {
    // Skips controllers that are not inside a navigation stack and goes on upward, so a nested
    // controller does not end the search; null means that none was found.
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
    ui::bindBackgroundColor(sharedAs<ui::View>(), barColorKey());
    // Creates textView, which the delegate line further down uses. The hairline is added after the
    // parts and so lies on top of them.
    buildParts(frame.size.width);
    auto line = ui::View::create({0, 0, frame.size.width, kBorderWidth});
    line->setBackgroundColor(gfx::Color::rgb255(198, 198, 198));
    line->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
    addSubview(line);
    textView->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(sharedAs<InputTextView>()));
    observeKeyboard();
}

// The observers are registered under this pointer, so they are removed by it before the address
// becomes invalid.
InputTextView::~InputTextView() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void InputTextView::buildParts(double width) {
    voiceButton = ui::Button::create(gfx::Rect{5, kControlTop, 44, kControlHeight});
    voiceButton->setImage(gfx::ImageLibrary::shared().imageNamed("qvcomment_yuyin"), ui::ControlStates::Normal);
    voiceButton->setContentMode(ui::ContentMode::ScaleAspectFill);
    voiceButton->setBackgroundColor(gfx::Color::clear());
    voiceButton->layer()->setBorderWidth(kBorderWidth);
    voiceButton->layer()->setBorderColor(kBorderGrey);
    // The flexible height makes the button stretch with the bar when longer text makes it taller;
    // the text field and the send button do the same.
    voiceButton->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin | ui::Autoresizing::FlexibleHeight);
    addSubview(voiceButton);
    // The 97 is twice 48.5, the strip kept for a button on each side. A bar 320 wide gives a field
    // from 48.5 to 271.5, where the send button begins. Below 97 the width stays at 0 instead of
    // turning negative.
    addTextView(48.5, std::max(0.0, width - 97));
    publishButton = ui::Button::create(gfx::Rect{width - 48.5, kControlTop, 44, kControlHeight});
    styleSendButton(*publishButton, 0);
    addSubview(publishButton);
}

void InputTextView::addTextView(double x, double width) {
    textView = ui::TextView::create({x, kControlTop, width, kControlHeight});
    textView->setTag(kTextViewTag);
    textView->setFont(AppConfig::fontCustomWithSize(13));
    ui::bindBackgroundColor(textView, "TABBAR");
    ui::bindTextColor(textView, "TEXT");
    textView->layer()->setBorderWidth(kBorderWidth);
    textView->layer()->setBorderColor(kBorderGrey);
    textView->setContentInset({0, 0, 0, 0});
    textView->setShowsHorizontalScrollIndicator(false);
    textView->setScrollsToTop(false);
    textView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    // The padding moves the hint to where the text view starts its own text, so hint and typed
    // text line up.
    placeHolderLabel = ui::Label::create({ui::TextView::kLineFragmentPadding, 0, width, kControlHeight});
    placeHolderLabel->setFont(AppConfig::sharedManager().fontNormalSystem());
    placeHolderLabel->setTextColor(gfx::Color::rgb255(155, 155, 155));
    placeHolderLabel->setText(AppConfig::sharedManager().input_tip);
    placeHolderLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // As a child of the text view the hint moves and resizes with it; showPlaceholder() decides
    // whether it is seen.
    textView->addSubview(placeHolderLabel);
    addSubview(textView);
}

// Both titles are set here once, so switching the button to the selected state is enough to show
// that sending is under way.
void InputTextView::styleSendButton(ui::Button& button, double cornerRadius) {
    button.setTitle("发送", ui::ControlStates::Normal);
    button.setTitle("发送中", ui::ControlStates::Selected);
    button.setTitleColor(gfx::Color::rgb255(150, 150, 150), ui::ControlStates::Normal);
    button.titleLabel()->setFont(AppConfig::fontCustomWithSize(12));
    button.setBackgroundColor(gfx::Color::clear());
    button.layer()->setBorderWidth(kBorderWidth);
    button.layer()->setBorderColor(kBorderGrey);
    button.layer()->setCornerRadius(cornerRadius);
    button.setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleHeight);
}

// ---- Keyboard ----

void InputTextView::observeKeyboard() {
    // The notification centre keeps the callbacks, and a strong pointer in them would keep the bar
    // alive and its destructor from running.
    const std::weak_ptr<InputTextView> weak = sharedAs<InputTextView>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const fnd::Notification& note) {
        if (const auto self = weak.lock()) self->keyboardWillShow(note.userInfo);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const fnd::Notification& note) {
        if (const auto self = weak.lock()) self->keyboardWillHide(note.userInfo);
    });
}

void InputTextView::keyboardWillShow(const fnd::Json& userInfo) {
    const auto parent = superview();
    const auto keyboard = ui::Keyboard::rectFromUserInfo(userInfo, ui::kKeyboardFrameEndUserInfoKey);
    // Leaves the bar where it is when following is switched off, when it is in no page, or when
    // the notification carries no usable rectangle.
    if (!followsKeyboard_ || !parent || !keyboard) return;
    // The keyboard's top in the page's coordinates (the page may start below a navigation bar).
    const double keyboardTop = parent->convertRectFromView(*keyboard, nullptr).minY();
    // The present height is kept, so a bar grown by long text stays grown: one 60 high with the
    // keyboard's top at 400 moves to y 340.
    const gfx::Rect bar = frame();
    // At once: the keyboard stands at its place when this is told, and a tap that follows at once
    // must find the bar (its send button) where it is drawn.
    setFrame({bar.origin.x, keyboardTop - bar.size.height, bar.size.width, bar.size.height});
    parent->layoutIfNeeded();
}

void InputTextView::keyboardWillHide(const fnd::Json& userInfo) {
    if (followsKeyboard_) resetInputTextFrame(ui::Keyboard::animationDurationFromUserInfo(userInfo));
}

// Brings the bar back to the bottom of the page at its basic height, whatever height the text had
// given it. The text itself is not touched.
void InputTextView::resetInputTextFrame(double duration) {
    const auto parent = superview();
    if (!parent) return;
    const gfx::Rect bar = frame();
    const gfx::Rect bottom{bar.origin.x, parent->bounds().size.height - kBarHeight, bar.size.width, kBarHeight};
    const std::weak_ptr<InputTextView> weakSelf = sharedAs<InputTextView>();
    // The target frame is worked out beforehand and captured by value; the weak pointer covers a
    // bar that is gone when the block runs.
    ui::View::animateWithDuration(duration, [weakSelf, bottom] {
        if (const auto self = weakSelf.lock()) self->setFrame(bottom);
    });
    parent->layoutIfNeeded();
}

// ---- Text ----

void InputTextView::editText() {
    addNotifition();
    // Asking for focus leads to textViewShouldBeginEditing(), so a signed-out user is sent to the
    // login screen from here as well.
    if (textView) textView->becomeFirstResponder();
}

std::string InputTextView::typedText() const { return textView ? textView->text() : std::string(); }

void InputTextView::setPlaceholder(const std::string& text) {
    if (placeHolderLabel) placeHolderLabel->setText(text);
}

std::string InputTextView::placeholder() const { return placeHolderLabel ? placeHolderLabel->text() : std::string(); }

// Reads the text as it stands, so it has to be called after a change. Focus alone does not call
// it, which leaves the hint visible until something is typed.
void InputTextView::showPlaceholder() {
    if (placeHolderLabel) placeHolderLabel->setHidden(!typedText().empty());
}

// Giving up focus is all that is needed: textViewDidEndEditing() then removes the dimming, and the
// keyboard's hide notification brings the bar down.
void InputTextView::tapAction() {
    if (textView) textView->resignFirstResponder();
}

// Needs textView to exist. The 14 is added to the measured text and the sum cut to whole points,
// so 47.6 becomes 61, before the result is held between kBarHeight and kTallestBar. Text beyond
// the tallest bar has to scroll.
double InputTextView::heightForText() const {
    const double measured =
        gfx::TextMeasurer::current()->measure(typedText(), textView->font(), textView->contentSize().width).size.height;
    return std::max(kBarHeight, std::min(kTallestBar, std::trunc(measured + 14)));
}

// ---- Editing ----

bool InputTextView::responds(Op op) const {
    return op == Op::ShouldBeginEditing || op == Op::DidBeginEditing || op == Op::DidEndEditing ||
           op == Op::DidChange;
}

bool InputTextView::textViewShouldBeginEditing(ui::TextView& /*view*/) {
    if (QVAccount::isLogined()) return true;
    // A signed-out user names himself first; the keyboard does not open and the text stays.
    auto navigation = BaseScreenLinks::rootNAVC();
    // The root stack is preferred and the responder chain is the fallback. If neither gives a
    // stack, editing is still refused, just without a login screen.
    if (!navigation) navigation = navigationOf(*this);
    if (navigation) {
        auto login = ui::ViewController::create<UserLoginViewController>();
        login->setTitle("昵称创建");
        login->setBarToHiddenCustom(true);
        navigation->pushViewController(login, true);
    }
    return false;
}

void InputTextView::textViewDidBeginEditing(ui::TextView& /*view*/) {
    askSpeakingRight();
    dimPageBehind();
    // Works on a copy, so the handler may replace editState_ while it runs. It is called last,
    // when the page is already dimmed.
    if (const auto block = editState_) block(true);
}

void InputTextView::textViewDidEndEditing(ui::TextView& /*view*/) {
    // The page is restored before the handler hears of the end, so the handler finds it without
    // the dim view.
    removeDimView();
    showPlaceholder();
    if (const auto block = editState_) block(false);
}

void InputTextView::textViewDidChange(ui::TextView& /*view*/) {
    showPlaceholder();
    const double height = heightForText();
    const gfx::Rect bar = frame();
    const double current = std::trunc(bar.size.height);
    // Typing that leaves the height unchanged does not touch the frame.
    if (height == current) return;
    // The bar grows upward over the page and shrinks back down.
    setFrame({bar.origin.x, bar.origin.y - (height - current), bar.size.width, height});
}

// Lays a faint dark view over the page but under the bar, so that a tap outside the bar ends the
// editing.
void InputTextView::dimPageBehind() {
    const auto parent = superview();
    if (!parent) return;
    // The bar has to be the front child first: the dim view goes directly below it and thereby
    // covers all the other children.
    parent->bringSubviewToFront(sharedAs<ui::View>());
    // Clears a dim view left from an earlier start of editing; otherwise two would lie on each
    // other and the page would get darker.
    removeDimView();
    auto dim = ui::View::create(parent->bounds());
    dim->setBackgroundColor(gfx::Color{0, 0, 0, 0.1});
    using namespace ui::Autoresizing;
    dim->setAutoresizingMask(FlexibleWidth | FlexibleHeight | FlexibleLeftMargin | FlexibleRightMargin |
                             FlexibleTopMargin | FlexibleBottomMargin);
    dim->setTag(kDimViewTag);
    // Made once and kept, then moved from one dim view to the next.
    if (!tapRecognizer_) {
        const std::weak_ptr<InputTextView> weakSelf = sharedAs<InputTextView>();
        tapRecognizer_ = ui::TapGestureRecognizer::create(weakSelf, [weakSelf](ui::GestureRecognizer&) {
            if (const auto self = weakSelf.lock()) self->tapAction();
        });
    }
    dim->addGestureRecognizer(tapRecognizer_);
    parent->insertSubviewBelowSubview(dim, sharedAs<ui::View>());
}

// Finds the dim view by its tag, as no member refers to it, so the tag must not be used elsewhere
// in the page. Calling this with no dim view present does nothing.
void InputTextView::removeDimView() {
    const auto parent = superview();
    const auto dim = parent ? parent->viewWithTag(kDimViewTag) : nullptr;
    if (!dim) return;
    // Detached first, so the kept recogniser is free for the next dim view.
    if (tapRecognizer_) dim->removeGestureRecognizer(tapRecognizer_);
    dim->removeFromSuperview();
}

void InputTextView::showServerInfo(const std::string& info) { ui::Toast::showText(info, kInfoToastSeconds); }
