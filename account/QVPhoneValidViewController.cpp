/*
 * Binds a phone number in two steps: a code is requested for the typed number, then the typed code
 * is sent to the user centre. The getters make their views on first access and measure from one
 * another, so one can be asked for before the rest exist. Edits arrive through the text field
 * delegate, which switches the two buttons; the first button starts the countdown and the request,
 * the other sends the binding. The page keeps the number the code was requested for. It holds the
 * timer only weakly, while the timer's handler holds the page, so leaving has to cancel the
 * countdown.
 */
#include "account/QVPhoneValidViewController.h"

#include "account/QVAPIHelperUserCenter.h"
#include "account/ReplyText.h"
#include "net/QVAccount.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/core/Layer.h"
#include "ui/ToastExtensions.h"

namespace {

constexpr double kMargin = 20;
constexpr double kFetchWidth = 100;
constexpr const char* kFetchTitle = "获取验证码";

const gfx::Color& activeColor() {
    static const gfx::Color color = gfx::Color::rgb255(76, 152, 212);
    return color;
}

std::shared_ptr<ui::TextField> inputField(const std::string& placeholder) {
    auto field = ui::TextField::create();
    field->setPlaceholder(placeholder);
    field->setFont(gfx::Font::systemFont(15));
    return field;
}

std::shared_ptr<ui::View> line(const gfx::Color& color) {
    auto view = ui::View::create();
    view->setBackgroundColor(color);
    return view;
}

std::shared_ptr<ui::Button> roundedButton(const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setTitle(title, ui::ControlStates::Normal);
    button->titleLabel()->setFont(gfx::Font::systemFont(15));
    button->layer()->setCornerRadius(4);
    button->setBackgroundColor(gfx::Color::lightGray());
    return button;
}

// Needs an object whose status is "error". A reply of another shape gives false too, so a caller
// that acts on acceptance has to test the shape first, as bindPhone does.
bool isRefusal(const fnd::Json& reply) { return reply.is_object() && replyText(reply, "status") == "error"; }

}  // namespace

// Calls each getter for its side effect of adding the view. A getter fetches the views it measures
// from by itself, so this order settles the order of the subviews, not whether the frames come out
// right.
void QVPhoneValidViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    setTitle("手机验证");
    phoneTextField();
    phoneTextLinkView();
    validNumberTextField();
    validNumberLinkView();
    fetchValidNumberButton();
    doneButton();
}

void QVPhoneValidViewController::viewDidDisappear(bool animated) {
    QVViewController::viewDidDisappear(animated);
    // The running handler owns the page, so without this a page that was left would stay alive
    // until the count ran out. The lock gives null when no countdown was started or its timer is
    // gone.
    if (const auto running = timer_.lock()) running->invalidate();
}

// ---- Views (made on first access; frames as the layout's constraints give them) ----

const std::shared_ptr<ui::TextField>& QVPhoneValidViewController::phoneTextField() {
    // The frame is worked out once, from the view's width at the first call; later calls return
    // the same field and leave its frame alone.
    if (phoneTextField_) return phoneTextField_;
    phoneTextField_ = inputField("手机号");
    phoneTextField_->setFrame({kMargin, 20, view()->bounds().size.width - 2 * kMargin, 30});
    phoneTextField_->setDelegate(sharedAs<ui::TextFieldDelegate>());
    view()->addSubview(phoneTextField_);
    return phoneTextField_;
}

const std::shared_ptr<ui::View>& QVPhoneValidViewController::phoneTextLinkView() {
    if (phoneTextLinkView_) return phoneTextLinkView_;
    phoneTextLinkView_ = line(gfx::Color::rgb255(207, 207, 207));
    // The field ends at 20 + 30 = 50, so the half-point line starts at 54.5 and its lower edge
    // lies 5 points below the field.
    const auto field = phoneTextField()->frame();
    phoneTextLinkView_->setFrame(
        {kMargin, field.origin.y + field.size.height + 5 - 0.5, view()->bounds().size.width - 2 * kMargin, 0.5});
    view()->addSubview(phoneTextLinkView_);
    return phoneTextLinkView_;
}

const std::shared_ptr<ui::TextField>& QVPhoneValidViewController::validNumberTextField() {
    if (validNumberTextField_) return validNumberTextField_;
    validNumberTextField_ = inputField("验证码");
    const auto phone = phoneTextField()->frame();
    // The right edge leaves room for the request button and a margin on both sides of it. In a
    // view 320 wide it is 320 - 20 - 100 - 20 = 180, so the field is 160 wide and the button
    // starts at 200.
    const double right = view()->bounds().size.width - kMargin - kFetchWidth - kMargin;
    validNumberTextField_->setFrame({kMargin, phone.origin.y + phone.size.height + 20, right - kMargin, 30});
    validNumberTextField_->setDelegate(sharedAs<ui::TextFieldDelegate>());
    view()->addSubview(validNumberTextField_);
    return validNumberTextField_;
}

const std::shared_ptr<ui::View>& QVPhoneValidViewController::validNumberLinkView() {
    if (validNumberLinkView_) return validNumberLinkView_;
    validNumberLinkView_ = line(gfx::Color::rgb255(220, 220, 220));
    const auto field = validNumberTextField()->frame();
    validNumberLinkView_->setFrame(
        {kMargin, field.origin.y + field.size.height + 5 - 0.5, view()->bounds().size.width - 2 * kMargin, 0.5});
    view()->addSubview(validNumberLinkView_);
    return validNumberLinkView_;
}

const std::shared_ptr<ui::Button>& QVPhoneValidViewController::fetchValidNumberButton() {
    if (fetchValidNumberButton_) return fetchValidNumberButton_;
    fetchValidNumberButton_ = roundedButton(kFetchTitle);
    const auto phone = phoneTextField()->frame();
    fetchValidNumberButton_->setFrame({view()->bounds().size.width - kMargin - kFetchWidth,
                                       phone.origin.y + phone.size.height + 20, kFetchWidth, 30});
    // Stays off until the phone field's delegate call sees the eleventh digit.
    fetchValidNumberButton_->setUserInteractionEnabled(false);
    // The page owns the button and the button keeps the handler, so a strong pointer here would
    // form a cycle that keeps both alive.
    const std::weak_ptr<QVPhoneValidViewController> weak = sharedAs<QVPhoneValidViewController>();
    fetchValidNumberButton_->addTarget(
        weak,
        [weak](ui::Control& sender) {
            if (const auto self = weak.lock()) self->clickValidateAction(static_cast<ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(fetchValidNumberButton_);
    return fetchValidNumberButton_;
}

const std::shared_ptr<ui::Button>& QVPhoneValidViewController::doneButton() {
    if (doneButton_) return doneButton_;
    doneButton_ = roundedButton("完成");
    // Measured from the request button, which shares its row with the code field: 70 + 30 + 20
    // puts this button at 120.
    const auto fetch = fetchValidNumberButton()->frame();
    doneButton_->setFrame(
        {kMargin, fetch.origin.y + fetch.size.height + 20, view()->bounds().size.width - 2 * kMargin, 40});
    const std::weak_ptr<QVPhoneValidViewController> weak = sharedAs<QVPhoneValidViewController>();
    doneButton_->addTarget(
        weak,
        [weak](ui::Control& sender) {
            if (const auto self = weak.lock()) self->clickDoneAction(static_cast<ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    view()->addSubview(doneButton_);
    return doneButton_;
}

// ---- Typing ----

bool QVPhoneValidViewController::responds(ui::TextFieldDelegate::Op op) const {
    // Claims just the one operation this page implements from the delegate interface.
    return op == ui::TextFieldDelegate::Op::ShouldChangeCharactersInRangeReplacementString;
}

// Runs before the edit is applied, so the field still has its old text. The range tells what is
// about to be replaced: length 0 is an insertion, and a removal comes with an empty string. The
// result decides whether the edit goes through.
bool QVPhoneValidViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                                         gfx::TextRange range,
                                                                                         const std::string& string) {
    // Compares with the member, not the getter, so the test cannot create the field.
    if (&field == phoneTextField_.get()) {
        // The eleventh digit turns the request on (not while a countdown runs); nothing goes
        // beyond it.
        setFetchActive(range.location >= 10 && range.length == 0 && !timer());
        // Places count from 0, so the eleventh digit is inserted at 10 and passes, while an
        // insertion at 11 is refused. An edit that removes something passes wherever it starts.
        return range.location <= 10 || range.length > 0;
    }
    // In the code field, typing a digit (length 0) turns the button on and a single backspace
    // (length 1, empty string) turns it off.
    setDoneActive(!(range.length == 1 && string.empty()));
    return true;
}

// Colour and touch handling change together, so that the button's look matches what a tap does.
void QVPhoneValidViewController::setFetchActive(bool active) {
    fetchValidNumberButton()->setBackgroundColor(active ? activeColor() : gfx::Color::lightGray());
    fetchValidNumberButton()->setUserInteractionEnabled(active);
}

void QVPhoneValidViewController::setDoneActive(bool active) {
    doneButton()->setBackgroundColor(active ? activeColor() : gfx::Color::lightGray());
    doneButton()->setUserInteractionEnabled(active);
}

// ---- Requesting the code ----

void QVPhoneValidViewController::clickValidateAction(ui::Button& sender) {
    // Switched off before anything else, so a second tap cannot send another request.
    sender.setUserInteractionEnabled(false);
    // The wait starts with the tap and does not depend on the reply: a refused or failed request
    // shows a toast and the count goes on.
    countdown();
    validPhone();
}

void QVPhoneValidViewController::validPhone() {
    auto& helper = QVAPIHelper::sharedInstance();
    // Fixed at the time of the request, since the field can still be edited while the code is on
    // its way; bindPhone stores this number.
    codePhone_ = phoneTextField()->text();
    QVAPIHelperUserCenter::fetchMessageServiceWithPhone(helper, *codePhone_)
        .then(
            [](const fnd::Json& reply) {
                // An accepted request shows nothing here; the running count is the sign that it
                // was made.
                if (isRefusal(reply)) showToast(replyText(reply, "info"));
            },
            [](const fnd::Error&) { showToast("获取验证码失败"); });
}

void QVPhoneValidViewController::countdown() {
    // One countdown at a time: a new one replaces the running one.
    if (const auto running = timer_.lock()) running->invalidate();
    fetchValidNumberButton()->setBackgroundColor(gfx::Color::lightGray());
    // The handler holds the page until the countdown ends or is cancelled.
    auto counter = std::make_shared<int>(kCountdownSeconds);
    const auto page = sharedAs<QVPhoneValidViewController>();
    // A count of 60 shows 60 at once, 59 after a second and 1 after 59 seconds; the call after 60
    // seconds finds 0 and takes the branch that ends the countdown.
    auto running = fnd::Timer::scheduled(1.0, true, [page, counter](fnd::Timer& timer) {
        const auto& button = page->fetchValidNumberButton();
        if (*counter > 0) {
            button->setTitle(fnd::stringWithFormat("重新发送%d", *counter), ui::ControlStates::Normal);
            button->setUserInteractionEnabled(false);
            // The count sits behind a shared pointer, so it carries over from one tick to the next
            // even if the handler is copied.
            --*counter;
            return;
        }
        // The timer repeats, so it has to be stopped here; otherwise it would go on resetting the
        // button each second and keep holding the page.
        timer.invalidate();
        button->setBackgroundColor(activeColor());
        button->setTitle(std::string(kFetchTitle), ui::ControlStates::Normal);
        button->setUserInteractionEnabled(true);
    });
    // Stored so that viewDidDisappear can cancel it and the phone field's check can see that a
    // countdown runs. The weak pointer leaves the timer's lifetime to others.
    timer_ = running;
    // Runs the handler now, so the title changes with the tap and not a second later.
    running->fire();
}

// ---- Binding ----

void QVPhoneValidViewController::clickDoneAction(ui::Button& sender) {
    // Prevents a second binding request with the same code; the next digit typed in the code field
    // turns the button on again.
    sender.setUserInteractionEnabled(false);
    bindPhone();
}

void QVPhoneValidViewController::bindPhone() {
    // Unlike the countdown, the request does not keep the page alive. The toasts need no page, so
    // they show even after it is gone.
    const std::weak_ptr<QVPhoneValidViewController> weak = sharedAs<QVPhoneValidViewController>();
    QVAPIHelperUserCenter::bindPhoneWithMessageCode(QVAPIHelper::sharedInstance(), validNumberTextField()->text())
        .then(
            [weak](const fnd::Json& reply) {
                if (!reply.is_object()) return;
                if (isRefusal(reply)) {
                    showToast(replyText(reply, "info"));
                    return;
                }
                // Locked only once the binding is accepted; if the page is gone by then, neither
                // the account nor the navigation is touched.
                const auto self = weak.lock();
                if (!self) return;
                // If the code was requested for one number and the field was then changed to
                // another, the first is stored. The field's text serves only when no code was
                // requested from this page.
                QVAccount::sharedInstance().setPhone(self->codePhone_.value_or(self->phoneTextField()->text()));
                if (const auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
            },
            [](const fnd::Error&) { showToast("绑定失败"); });
}
