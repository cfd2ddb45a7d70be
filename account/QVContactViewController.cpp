/*
 * Shows a two-row contact form, sends what was typed and opens the feedback chat once the reply is
 * accepted. The typed text stays in the cells' fields, and rowText reads it back through the table
 * for both the button's colour and the report. Table, footer and button are built on demand,
 * starting from viewDidLoad. The button's action and the request's callback hold the screen
 * weakly, as either may run after it has gone.
 */
#include "account/QVContactViewController.h"

#include "account/QVContactViewCell.h"
#include "account/QVFeedbackChatViewController.h"
#include "account/QVFeedbackPushObject.h"
#include "account/RequsetManagerFeedback.h"
#include "core/AppConfig.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/text/Unicode.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/core/Layer.h"
#include "platform/ui/table/TableView.h"
#include "ui/ToastExtensions.h"

namespace {

const gfx::Color& contactIdleColor() {
    static const gfx::Color color = gfx::Color::rgb255(199, 199, 199);
    return color;
}

const gfx::Color& contactActiveColor() {
    static const gfx::Color color = gfx::Color::rgb255(103, 178, 250);
    return color;
}

// What sets one row of the form apart from another; the cell class and the delegate are the same
// for both.
struct ContactFormRow {
    const char* title;
    const char* placeholder;
    ui::KeyboardType keyboard;
};

// The table's row number indexes this array, so its order must match kQQRow and kWeChatRow, which
// rowText's callers use to read the same rows back.
constexpr ContactFormRow kContactFormRows[] = {
    {"QQ号码：", "请输入您的QQ号码", ui::KeyboardType::NumberPad},
    {"微信号码：", "请输入您的微信号码", ui::KeyboardType::Default},
};

}  // namespace

void QVContactViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    // Called for its effect: it creates the table and adds it to the view, so the next line can
    // use tableView_ directly.
    tableView();
    tableView_->setTableFooterView(tableViewFooter());
}

void QVContactViewController::viewDidAppear(bool animated) {
    SettingBaseViewController::viewDidAppear(animated);
    // Coming back (from the chat) leaves the form too, so that leaving the chat goes back past it.
    if (isNotFirst) {
        if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
        return;
    }
    // Reached on the first appearance only. Any later one takes the branch above, whatever had
    // covered the form.
    isNotFirst = true;
}

std::string QVContactViewController::supportGroupNumber() { return ServiceKeys::value("feedbackQQGroup"); }

// ---- Views ----

const std::shared_ptr<ui::TableView>& QVContactViewController::tableView() {
    if (tableView_) return tableView_;
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    using namespace ui::Autoresizing;
    tableView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    tableView_->setAllowsSelection(false);
    // Has to come before the table asks for rows, because the cells are dequeued by this
    // identifier.
    tableView_->registerCellClass<QVContactViewCell>(QVContactViewCell::kReuseIdentifier);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    view()->addSubview(tableView_);
    return tableView_;
}

const std::shared_ptr<ui::View>& QVContactViewController::tableViewFooter() {
    if (tableViewFooter_) return tableViewFooter_;
    // The frames below use the view's width at this moment; the flexible width masks let them
    // follow later changes.
    const double width = view()->bounds().size.width;
    using namespace ui::Autoresizing;
    tableViewFooter_ = ui::View::create({0, 0, width, 100});
    tableViewFooter_->setAutoresizingMask(FlexibleWidth);

    auto note = ui::Label::create({0, 50, width, 20});
    note->setTextAlignment(gfx::TextAlignment::Center);
    note->setFont(AppConfig::fontCustomWithSize(14));
    note->setTextColor(gfx::Color::lightGray());
    note->setAutoresizingMask(FlexibleWidth);
    note->setText("（欢迎加入QQ群：" + supportGroupNumber() + "）");
    tableViewFooter_->addSubview(note);

    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setFrame({40, 80, width - 80, 30});
    button->setTitle("联系客服", ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(), ui::ControlStates::Normal);
    button->titleLabel()->setFont(AppConfig::fontCustomWithSize(15));
    // Grey because both fields start empty. The colour does not disable the button: a tap still
    // submits.
    button->setBackgroundColor(contactIdleColor());
    button->layer()->setCornerRadius(4);
    button->setAutoresizingMask(FlexibleWidth);
    const std::weak_ptr<QVContactViewController> weak = sharedAs<QVContactViewController>();
    button->addTarget(
        weak,
        [weak](ui::Control& sender) {
            // The cast holds because this block is attached to a ui::Button, so the sender is that
            // button.
            if (const auto self = weak.lock()) self->actionSubmitPressed(static_cast<ui::Button&>(sender));
        },
        ui::ControlEvent::TouchUpInside);
    tableViewFooter_->addSubview(button);
    // The footer owns the button as its subview; this weak member only lets the typing handler
    // find it again.
    alertButton_ = button;
    return tableViewFooter_;
}

// ---- Table ----

std::shared_ptr<ui::TableViewCell> QVContactViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVContactViewCell>(
        table.dequeueReusableCellWithIdentifier(QVContactViewCell::kReuseIdentifier));
    // Keeps the row within kContactFormRows, which has entries 0 and 1. A row outside that range
    // gets its cell back unfilled, and a missing cell is returned as null.
    if (!cell || indexPath.row < 0 || indexPath.row > 1) return cell;
    const auto& row = kContactFormRows[indexPath.row];
    cell->titleLabel()->setText(row.title);
    cell->textField()->setPlaceholder(row.placeholder);
    cell->textField()->setKeyboardType(row.keyboard);
    // Both fields report to this screen, so the typing handler has to work out which one is being
    // edited.
    cell->textField()->setDelegate(sharedAs<ui::TextFieldDelegate>());
    return cell;
}

std::optional<std::string> QVContactViewController::tableViewTitleForHeaderInSection(ui::TableView&, long) {
    return "请填写一个可以联系到您的号码方便我们联系";
}

// Gives an empty string both for an empty field and for a row whose cell the table does not
// return; callers cannot tell the two apart.
std::string QVContactViewController::rowText(long row) {
    const auto cell = std::dynamic_pointer_cast<QVContactViewCell>(
        tableView()->cellForRowAtIndexPath(ui::IndexPath{0, row}));
    return cell ? cell->getText() : std::string();
}

// ---- Typing and submitting ----

bool QVContactViewController::responds(ui::TextFieldDelegate::Op op) const {
    // Opts in to the one text field callback this class implements.
    return op == ui::TextFieldDelegate::Op::ShouldChangeCharactersInRangeReplacementString;
}

// Runs before the edit is applied, so the field still holds its old text and the outcome must be
// inferred. With "7" in one field, nothing in the other and an empty replacement, the form is
// about to become empty and the button turns grey. With "78" in the field, or any text in the
// other one, the button gets its active colour.
bool QVContactViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field,
                                                                                      gfx::TextRange,
                                                                                      const std::string& string) {
    // The edited field is recognised by comparing addresses with the QQ row's field; if it is not
    // that one, it is taken to be the WeChat field.
    const auto qq = std::dynamic_pointer_cast<QVContactViewCell>(tableView()->cellForRowAtIndexPath({0, kQQRow}));
    const bool isQQ = qq && qq->textField().get() == &field;
    const std::string other = rowText(isQQ ? kWeChatRow : kQQRow);
    // Only a hint: grey once the last character of the only filled field is deleted.
    // The field's length counts characters (as the platform's text does), not bytes.
    const bool emptied = fnd::utf16Length(field.text()) == 1 && string.empty() && other.empty();
    if (const auto button = alertButton()) button->setBackgroundColor(emptied ? contactIdleColor() : contactActiveColor());
    // No edit is refused; the method is used for the button's colour alone.
    return true;
}

void QVContactViewController::actionSubmitPressed(ui::Button&) {
    // A field left blank goes into the report as an empty string.
    const auto report = QVFeedbackPushObject::contactReport(rowText(kQQRow), rowText(kWeChatRow), nullptr);
    const std::weak_ptr<QVContactViewController> weak = sharedAs<QVContactViewController>();
    RequsetManagerFeedback::postFeedbackUserInfoWithParams(report, "0", [weak](const RequestResultPtr& result) {
        const auto self = weak.lock();
        // replyAccepted is given the dereferenced data, so a missing result, missing data or a
        // reply that is not an object has to leave first. The form then stays as it was.
        if (!self || !result || !result->data || !result->data->is_object()) return;
        if (!QVFeedbackPushObject::replyAccepted(*result->data)) {
            showToast("请求失败，请检查网络重试");
            return;
        }
        // The form remains on the stack beneath the chat, which is why viewDidAppear has to remove
        // it on the way back.
        if (const auto navigation = self->navigationController())
            navigation->pushViewController(ui::ViewController::create<QVFeedbackChatViewController>(), true);
    });
}
