/*
 * Asks for the stake of a bet in a pop-up and hands the checked number to a block.
 * popGuessHeadTitle fills the fields, then calls creatViews, which reads them, and shows the
 * result. While the user types, text notifications lead through valueChange to hintText, which
 * only advises; submitEvent checks the limits again before it calls the block. Submitting and
 * cancelling both close through cancelEvent, which drops the block. Keyboard notifications move
 * the content so that the submit button stays visible.
 */
#include "coins/PopGuessInputV.h"

#include "coins/ClampedInt.h"
#include "coins/GuessElement.h"
#include "core/AppConfig.h"
#include "core/ViewGeometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/graphics/AttributedString.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Keyboard.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/ToastExtensions.h"

namespace {

constexpr double kTitleHeight = 50;
constexpr double kMiddleHeight = 90;
constexpr double kBottomHeight = 60;

gfx::Color buttonBlue() { return gfx::Color::rgb255(103, 178, 250); }

std::shared_ptr<ui::Button> blueButton(const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(frame);
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    button->setBackgroundColor(buttonBlue());
    button->layer()->setCornerRadius(5);
    return button;
}

}  // namespace

void PopGuessInputV::popGuessHeadTitle(const std::string& title, const std::shared_ptr<GuessElement>& element,
                                       const std::shared_ptr<GuessItem>& item, const std::shared_ptr<ui::View>& atToView,
                                       PopBlock block) {
    auto pop = PopAnimationV::create<PopGuessInputV>({}, atToView);
    pop->popElement = element;
    pop->popItem = item;
    pop->popTitle = title;
    // Leaves 20 points of the view's width free and truncates to whole points: 320 gives 300.
    // creatViews derives its frames from this, so it must be set first.
    pop->popWidth = static_cast<int>(pop->bounds().size.width - 20);
    pop->popBlock = std::move(block);
    pop->creatViews();
    pop->popShow();
}

// The notification centre registered this object by its address, so the entries have to go before
// that address becomes invalid.
PopGuessInputV::~PopGuessInputV() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

void PopGuessInputV::creatViews() {
    const double width = popWidth;
    ui::bindBackgroundColor(popContentV(), "TABBAR");
    popContentV()->layer()->setCornerRadius(2);

    // The three parts are all made at y 0, and placing them is left to creatContentVWithTop.
    auto top = ui::View::create({0, 0, width, kTitleHeight});
    titleLabel = ui::Label::create({0, 0, width, kTitleHeight});
    titleLabel->setFont(AppConfig::fontCustomWithSize(15));
    titleLabel->setTextAlignment(gfx::TextAlignment::Left);
    titleLabel->setText(fnd::stringWithFormat("  %@", popTitle));
    top->addSubview(titleLabel);

    auto middle = ui::View::create({0, 0, width, kMiddleHeight});
    middle->setBackgroundColor(gfx::Color::clear());
    inputField = ui::TextField::create({10, 10, width - 20, 40});
    inputField->setKeyboardType(ui::KeyboardType::NumberPad);
    gfx::TextAttributes placeholder;
    placeholder.color = gfx::Color::lightGray();
    inputField->setAttributedPlaceholder(gfx::AttributedString("输入你投注的金币", placeholder));
    inputField->layer()->setCornerRadius(4);
    ui::bindTextColor(inputField, "TEXT");
    ui::bindBackgroundColor(inputField, "REPORT_TABLEBG");
    middle->addSubview(inputField);
    hintLabel = ui::Label::create({10, 60, width - 20, 20});
    hintLabel->setFont(AppConfig::sharedManager().fontSmallSystem());
    hintLabel->setTextAlignment(gfx::TextAlignment::Left);
    // Without a topic the limits in this first hint are blank. Later hints come from hintText,
    // which shows them as whole numbers.
    const std::string least = popElement ? popElement->elementMingold : "";
    const std::string most = popElement ? popElement->elementMaxgold : "";
    hintLabel->setText(fnd::stringWithFormat("最少投注%@,最多投注%@", least, most));
    middle->addSubview(hintLabel);

    auto bottomPart = ui::View::create({0, 0, width, kBottomHeight});
    bottomPart->setBackgroundColor(gfx::Color::clear());
    // For a width of 300 each button is 135 wide, at x 10 and 155, which leaves 10 points at the
    // sides and between them.
    const int buttonWidth = popWidth / 2 - 15;
    cancelButton = blueButton("取消", {10, 10, static_cast<double>(buttonWidth), 40});
    submitButton = blueButton("投注", {static_cast<double>(popWidth / 2 + 5), 10, static_cast<double>(buttonWidth), 40});
    const std::weak_ptr<PopGuessInputV> weakSelf = sharedAs<PopGuessInputV>();
    cancelButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->cancelEvent();
    }, ui::ControlEvent::TouchUpInside);
    submitButton->addTarget(weakSelf, [weakSelf] {
        if (const auto self = weakSelf.lock()) self->submitEvent();
    }, ui::ControlEvent::TouchUpInside);
    bottomPart->addSubview(cancelButton);
    bottomPart->addSubview(submitButton);

    creatContentVWithTop(top, bottomPart, middle, true);

    auto& center = fnd::NotificationCenter::defaultCenter();
    // No particular text field is named here, so valueChange reads inputField itself instead of
    // relying on the notification.
    center.addObserver(this, ui::kTextFieldTextDidChangeNotification, [weakSelf](const fnd::Notification&) {
        if (const auto self = weakSelf.lock()) self->valueChange();
    });
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weakSelf](const fnd::Notification& note) {
        if (const auto self = weakSelf.lock()) self->keyboardWillShow(note);
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weakSelf](const fnd::Notification& note) {
        if (const auto self = weakSelf.lock()) self->keyboardWillHide(note);
    });
}

// The win shown in the hint, as whole coins.
int PopGuessInputV::expectedWin(int stake, const std::string& odds) {
    // Single precision on purpose: 100 at 2.3 is exactly 230 in floats (229 in doubles).
    const float product = static_cast<float>(stake) * fnd::textFloatValue(odds);
    // A large stake times the odds can exceed the range of int, for example 2000000000 at 2, and a
    // plain cast of such a float is undefined.
    return clampedInt(product);
}

// Both limits are inclusive. With limits of 10 and 1000 and odds of 2.5, "5" is reported as too
// little, "2000" as too much, and "100" shows an expected win of 250; an empty text shows the
// limits alone.
std::string PopGuessInputV::hintText(const std::string& text, const std::string& mingold, const std::string& maxgold,
                                     const std::string& odds) {
    const int least = fnd::textIntValue(mingold);
    const int most = fnd::textIntValue(maxgold);
    const std::string limits = fnd::stringWithFormat("最少投注%d,最多投注%d", least, most);
    if (text.empty()) return limits;
    const int stake = fnd::textIntValue(text);
    if (stake < least) return limits + ",未达到投注数";
    if (stake > most) return limits + ",超出最大投注数";
    return limits + fnd::stringWithFormat(",预计猜中收入:%d$", expectedWin(stake, odds));
}

void PopGuessInputV::valueChange() {
    // A missing topic or option is passed on as empty strings, so hintText needs no null checks.
    hintLabel->setText(hintText(inputField->text(), popElement ? popElement->elementMingold : "",
                                popElement ? popElement->elementMaxgold : "", popItem ? popItem->itemOdds : ""));
}

// A refused stake shows a toast and leaves the pop-up open with the text in place, so the user can
// correct it.
void PopGuessInputV::submitEvent() {
    const std::string text = inputField->text();
    const int stake = fnd::textIntValue(text);
    endEditing(true);
    // Without a topic both limits are 0, so each positive stake is refused as too high and the
    // block is not called.
    const int least = popElement ? fnd::textIntValue(popElement->elementMingold) : 0;
    const int most = popElement ? fnd::textIntValue(popElement->elementMaxgold) : 0;
    // An empty field or no coins is never a bet, whatever the smallest stake.
    if (text.empty() || stake <= 0 || stake < least) {
        showToast("您投注的金币不足");
        return;
    }
    if (stake > most) {
        showToast("您投注的金币太多了");
        return;
    }
    // The number checked is the number sent ("0050" goes as "50").
    if (const auto block = popBlock) block(popItem, std::to_string(stake));
    cancelEvent();
}

void PopGuessInputV::cancelEvent() {
    endEditing(true);
    popDismiss();
    // Frees whatever the block captured and makes a further tap on submit during the dismissal
    // unable to place a second bet.
    popBlock = nullptr;
}

// Only closes the keyboard; the pop-up and the typed stake remain.
void PopGuessInputV::tapBackgroundEvent() { endEditing(true); }

// Lifts the content just far enough for the submit button to sit on top of the keyboard. In a host
// 568 high with a keyboard of 216 and a button of 40 the limit is 312, so a button at 350 moves
// everything up by 38.
void PopGuessInputV::keyboardWillShow(const fnd::Notification& notification) {
    const auto host = popSuperV();
    const auto keyboard = ui::Keyboard::rectFromUserInfo(notification.userInfo, ui::kKeyboardFrameEndUserInfoKey);
    if (!host || !keyboard) return;
    const gfx::Rect keyboardInHost = host->convertRectFromView(*keyboard, nullptr);
    const std::weak_ptr<PopGuessInputV> weakSelf = sharedAs<PopGuessInputV>();
    animate(ui::Keyboard::animationDurationFromUserInfo(notification.userInfo), [weakSelf, host, keyboardInHost] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // The button is measured in the host's coordinates, the same space as the keyboard
        // rectangle, since its own frame is relative to its parent.
        const gfx::Rect button = self->submitButton->convertRectToView(self->submitButton->bounds(), host);
        const double limit = host->bounds().size.height - keyboardInHost.size.height - button.size.height;
        // A button already at or above the limit stays put, so a repeated notification for the
        // same keyboard does not lift the content again.
        if (button.origin.y > limit) setTop(*self->popContentV(), top(*self->popContentV()) - (button.origin.y - limit));
    });
}

void PopGuessInputV::keyboardWillHide(const fnd::Notification& notification) {
    const std::weak_ptr<PopGuessInputV> weakSelf = sharedAs<PopGuessInputV>();
    animate(ui::Keyboard::animationDurationFromUserInfo(notification.userInfo), [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) return;
        // Sets a fixed position, with a third of the free height above the content, instead of
        // subtracting the earlier lift. It therefore works whether or not the content had moved:
        // 600 high with 200 of content gives about 133.
        setTop(*self->popContentV(), (self->bounds().size.height - height(*self->popContentV())) / 3);
    });
}
