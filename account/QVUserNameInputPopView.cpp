/*
 * Shows a pop-up over the key window that asks for a user name and hands it to a completion
 * handler. The show functions all lead to showOnKeyWindow, which builds the views, adds them to
 * the window and fades them in. The one-button and two-button forms share one set of views, told
 * apart by isSingleOkAction_, and each calls its own handler. Keyboard notifications change
 * keyboardInset_, from which layoutSubviews places everything. The confirm buttons check the name
 * first; every closing button calls its handler and then dismiss.
 */
#include "account/QVUserNameInputPopView.h"

#include "core/FontExtensions.h"
#include "core/StringExtensions.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ImageView.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "ui/ToastExtensions.h"

namespace {

constexpr double kCardMargin = 20;
constexpr double kCardInset = 32;
constexpr double kCardFieldHeight = 35;
constexpr double kCardButtonHeight = 45;
constexpr double kCardGap = 8;

std::shared_ptr<ui::Button> textButton(const std::string& title, std::uint32_t colour, double size) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::fromHex(colour), ui::ControlStates::Normal);
    button->titleLabel()->setFont(systemFontWithSize(size));
    return button;
}

std::shared_ptr<ui::View> hairline() {
    auto line = ui::View::create();
    line->setBackgroundColor(gfx::Color::fromHex(0xD8D8D8));
    return line;
}

}  // namespace

// ---- Showing ----

std::shared_ptr<QVUserNameInputPopView> QVUserNameInputPopView::showOnKeyWindow(bool singleOk, const std::string& text) {
    // Without a key window the pop-up is built but added nowhere, and then only the returned
    // pointer keeps it alive.
    auto popView = initWithSingleOkButton(singleOk);
    popView->contentLabel_->setText(text);
    if (const auto window = ui::Window::keyWindow()) {
        popView->setFrame(window->bounds());
        popView->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
        window->addSubview(popView);
    }
    popView->setAlpha(0);
    const std::weak_ptr<QVUserNameInputPopView> weak = popView;
    ui::View::animate(kFadeDuration, [weak] {
        if (const auto self = weak.lock()) self->setAlpha(1);
    });
    return popView;
}

std::shared_ptr<QVUserNameInputPopView> QVUserNameInputPopView::showWithCompletionHandler(CompletionHandler handler) {
    return showWithAlertText(kDefaultText, std::move(handler));
}

std::shared_ptr<QVUserNameInputPopView> QVUserNameInputPopView::showWithAlertText(const std::string& text,
                                                                                  CompletionHandler handler) {
    auto popView = showOnKeyWindow(false, text);
    // Nothing reads the handler until a button is pressed, so it can be stored after showing.
    popView->completionHandler = std::move(handler);
    return popView;
}

std::shared_ptr<QVUserNameInputPopView> QVUserNameInputPopView::showWithAlertText(const std::string& text,
                                                                                  const std::string& cancelButtonTitle,
                                                                                  const std::string& otherButtonTitle,
                                                                                  CompletionHandler handler) {
    auto popView = showWithAlertText(text, std::move(handler));
    // build() has already set the default titles, which these replace; cancelButton_ is the left
    // one.
    popView->cancelButton_->setTitle(cancelButtonTitle, ui::ControlStates::Normal);
    popView->othersButton_->setTitle(otherButtonTitle, ui::ControlStates::Normal);
    return popView;
}

std::shared_ptr<QVUserNameInputPopView> QVUserNameInputPopView::showSingleOkButtonWithCompletionHandler(
    SingleOkHandler handler) {
    return showSingleOkButtonWithAlertText(kDefaultText, std::move(handler));
}

std::shared_ptr<QVUserNameInputPopView> QVUserNameInputPopView::showSingleOkButtonWithAlertText(const std::string& text,
                                                                                                SingleOkHandler handler) {
    // In this form the remaining button runs clickOkButtonAction, which calls
    // completionSingleOkHandler and leaves completionHandler alone.
    auto popView = showOnKeyWindow(true, text);
    popView->completionSingleOkHandler = std::move(handler);
    return popView;
}

// ---- Building ----

std::shared_ptr<QVUserNameInputPopView> QVUserNameInputPopView::initWithSingleOkButton(bool singleOk) {
    auto popView = make<QVUserNameInputPopView>();
    // Has to come before build(), which uses it to pick the button's title and action and to hide
    // views.
    popView->isSingleOkAction_ = singleOk;
    popView->build();
    return popView;
}

// The observers are registered under this object's address, so they are taken out before it
// becomes invalid.
QVUserNameInputPopView::~QVUserNameInputPopView() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void QVUserNameInputPopView::build() {
    setBackgroundColor(gfx::Color::black().withAlpha(0.65));
    // The closures below are stored in the pop-up's own buttons and recognizer. Holding it
    // strongly there would make a cycle, and the destructor would not run.
    const std::weak_ptr<QVUserNameInputPopView> weak = sharedAs<QVUserNameInputPopView>();
    // A tap puts the keyboard away; it does not close the pop-up.
    addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) self->inputTextView_->resignFirstResponder();
    }));

    // The card is a plain backdrop: the other views are its siblings, not its children. It is
    // added first so that they are drawn over it, and their frames are in the pop-up's
    // coordinates.
    contentView_ = ui::View::create();
    contentView_->setBackgroundColor(gfx::Color::white(1));
    contentView_->layer()->setCornerRadius(4);
    addSubview(contentView_);
    // Added after the card, so it is drawn over the card's top edge.
    userAvatarView_ = ui::ImageView::create(gfx::ImageLibrary::shared().imageNamed("icon_user_avatar"));
    addSubview(userAvatarView_);
    contentLabel_ = ui::Label::create();
    contentLabel_->setTextColor(gfx::Color::black());
    contentLabel_->setFont(systemFontWithSize(14));
    contentLabel_->setTextAlignment(gfx::TextAlignment::Center);
    contentLabel_->setNumberOfLines(0);
    contentLabel_->setText(kDefaultText);
    addSubview(contentLabel_);
    inputBackgroundView_ = ui::View::create();
    inputBackgroundView_->setBackgroundColor(gfx::Color::fromHex(0xEEEEEE));
    addSubview(inputBackgroundView_);
    inputTextView_ = ui::TextField::create();
    inputTextView_->setFont(systemFontWithSize(14));
    inputTextView_->setTextColor(gfx::Color::fromHex(0x9F9F9F));
    inputTextView_->setBackgroundColor(gfx::Color::fromHex(0xEEEEEE));
    inputTextView_->setPlaceholder("请输入用户名");
    addSubview(inputTextView_);
    currentNameBtn_ = textButton("使用现有用户名", 0x1F82E0, 12);
    addSubview(currentNameBtn_);
    cancelButton_ = textButton(isSingleOkAction_ ? "确定" : "取消", 0x7B7B7B, 14);
    addSubview(cancelButton_);
    othersButton_ = textButton("确定", 0x66B4FA, 14);
    addSubview(othersButton_);
    linkHorView_ = hairline();
    addSubview(linkHorView_);
    linkVerView_ = hairline();
    addSubview(linkVerView_);
    // Hidden rather than left out, so layoutSubviews can place them in both forms.
    linkVerView_->setHidden(isSingleOkAction_);
    othersButton_->setHidden(isSingleOkAction_);

    // Turns a method into a button callback that runs it only while the pop-up exists; the locked
    // pointer keeps it alive until the method returns.
    const auto act = [weak](void (QVUserNameInputPopView::*action)()) {
        return [weak, action] {
            if (const auto self = weak.lock()) (self.get()->*action)();
        };
    };
    othersButton_->addTarget(weak, act(&QVUserNameInputPopView::clickOthersButtonAction),
                             ui::ControlEvent::TouchUpInside);
    cancelButton_->addTarget(weak,
                             act(isSingleOkAction_ ? &QVUserNameInputPopView::clickOkButtonAction
                                                   : &QVUserNameInputPopView::clickCancelButtonAction),
                             ui::ControlEvent::TouchUpInside);
    currentNameBtn_->addTarget(weak, act(&QVUserNameInputPopView::useCurrentUserNameAction),
                               ui::ControlEvent::TouchUpInside);

    auto& center = fnd::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const fnd::Notification& note) {
        if (const auto self = weak.lock()) self->keyboardWillShow(note.userInfo);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->keyboardWillHide();
    });
}

// The card is laid out around the middle of the part of the pop-up above the keyboard: the
// field's top at that middle, the prompt and the avatar above it, the buttons below.
void QVUserNameInputPopView::layoutSubviews() {
    View::layoutSubviews();
    const double width = bounds().width();
    // Half of the height left above the keyboard: 667 with a keyboard of 267 gives 200, and 333.5
    // without one.
    const double middle = (bounds().height() - keyboardInset_) / 2;
    const double cardX = kCardMargin;
    const double cardWidth = width - 2 * kCardMargin;
    const double innerX = cardX + kCardInset;
    // For a width of 375 the card is 335 wide from x 20, and the field is 271 wide from x 52.
    const double innerWidth = cardWidth - 2 * kCardInset;

    inputBackgroundView_->setFrame({innerX, middle, innerWidth, kCardFieldHeight});
    inputTextView_->setFrame({innerX + kCardGap, middle + kCardGap, innerWidth - 2 * kCardGap, kCardFieldHeight - 2 * kCardGap});
    // 1e6 stands for no height limit, so a long prompt can wrap. Its bottom stays 8 above the
    // field and it grows upward, pushing the avatar along: with middle at 200 and a label 17 high,
    // its top is at 175.
    const double labelHeight = contentLabel_->sizeThatFits({innerWidth, 1e6}).height;
    contentLabel_->setFrame({innerX, middle - kCardGap - labelHeight, innerWidth, labelHeight});
    const auto avatar = userAvatarView_->intrinsicContentSize();
    const double avatarY = contentLabel_->frame().minY() - kCardGap - avatar.height;
    userAvatarView_->setFrame({(width - avatar.width) / 2, avatarY, avatar.width, avatar.height});

    const auto nameSize = currentNameBtn_->sizeThatFits({innerWidth, 1e6});
    currentNameBtn_->setFrame({innerX, middle + kCardFieldHeight + 4, nameSize.width, nameSize.height});
    // With middle at 200 and a name button 27 high this is 200 + 35 + 4 + 27 + 8 = 274, and the
    // card ends 45 lower, at 319.
    const double rowY = currentNameBtn_->frame().maxY() + kCardGap;
    linkHorView_->setFrame({cardX, rowY, cardWidth, 0.5});
    const double half = cardWidth / 2;
    cancelButton_->setFrame({cardX, rowY, isSingleOkAction_ ? cardWidth : half, kCardButtonHeight});
    othersButton_->setFrame({cardX + half, rowY, half, kCardButtonHeight});
    // Moved left by half its own width, so it is centred on the border between the two buttons.
    linkVerView_->setFrame({cardX + half - 0.25, rowY, 0.5, kCardButtonHeight});

    // The card begins halfway down the avatar: one 60 high at 107 puts the top at 137 and makes
    // the card 319 - 137 = 182 high. It is framed last because both edges come from views placed
    // before it.
    const double cardTop = avatarY + avatar.height / 2;
    contentView_->setFrame({cardX, cardTop, cardWidth, rowY + kCardButtonHeight - cardTop});
}

void QVUserNameInputPopView::keyboardWillShow(const fnd::Json& userInfo) {
    const auto frame = ui::Keyboard::rectFromUserInfo(userInfo, ui::kKeyboardFrameEndUserInfoKey);
    // A notification without a frame counts as no keyboard.
    keyboardInset_ = frame ? frame->height() : 0;
    setNeedsLayout();
}

void QVUserNameInputPopView::keyboardWillHide() {
    keyboardInset_ = 0;
    setNeedsLayout();
}

// ---- Actions ----

std::string QVUserNameInputPopView::refusalOfName(const std::string& name) {
    // An empty result means the name is accepted. Lengths equal to either limit pass, and both are
    // measured by stringEncodingLength, not by name.size().
    const std::size_t length = stringEncodingLength(name);
    if (length < kShortestName) return "用户名不能少于2个汉字或4个英文";
    if (length > kLongestName) return "用户名不能超过12个汉字";
    return "";
}

bool QVUserNameInputPopView::acceptsName(const std::string& name) const {
    const std::string refusal = refusalOfName(name);
    if (refusal.empty()) return true;
    // Callers stop on false and leave the pop-up open, so the user can correct the name.
    showToast(refusal);
    return false;
}

void QVUserNameInputPopView::clickOthersButtonAction() {
    // The keyboard goes away even if the name is then refused; clickOkButtonAction hides it only
    // after accepting the name.
    inputTextView_->resignFirstResponder();
    const std::string name = inputTextView_->text();
    if (!acceptsName(name)) return;
    // The flag tells the handler whether the user cancelled: false here, true from
    // clickCancelButtonAction.
    if (completionHandler) completionHandler(name, false);
    dismiss();
}

void QVUserNameInputPopView::clickCancelButtonAction() {
    inputTextView_->resignFirstResponder();
    // The text is passed on unchecked and may be empty or too short, so the handler has to look at
    // the flag before using it.
    if (completionHandler) completionHandler(inputTextView_->text(), true);
    dismiss();
}

void QVUserNameInputPopView::clickOkButtonAction() {
    const std::string name = inputTextView_->text();
    if (!acceptsName(name)) return;
    inputTextView_->resignFirstResponder();
    if (completionSingleOkHandler) completionSingleOkHandler(name);
    dismiss();
}

void QVUserNameInputPopView::useCurrentUserNameAction() {
    // Only fills the field; the name is still checked on confirming. With no name known the field
    // is emptied.
    inputTextView_->setText(QVAccount::sharedInstance().userName().value_or(""));
}

void QVUserNameInputPopView::dismiss() {
    // The window keeps the pop-up while it fades.
    const std::weak_ptr<QVUserNameInputPopView> weak = sharedAs<QVUserNameInputPopView>();
    ui::View::animate(
        kFadeDuration,
        [weak] {
            if (const auto self = weak.lock()) self->setAlpha(0);
        },
        [weak](bool) {
            // Runs whether or not the fade finished, as the flag is ignored. The window lets go of
            // the pop-up here, so it is destroyed unless something else holds it.
            if (const auto self = weak.lock()) self->removeFromSuperview();
        });
}
