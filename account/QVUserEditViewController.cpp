/*
 * Runs the settings page, whose rows show the texts in contentArray while the right to rename and
 * the presence of a phone number are read from QVAccount at each redraw. An edit goes through
 * three steps: setRow changes the shown text, an updateUserInfoWith method sends it, and the table
 * reloads without waiting for the answer. handleUpdate receives the replies, writes accepted
 * values into the account's shared profile and announces them. Callbacks hold the page weakly, so
 * a reply may arrive after the page has gone.
 */
#include "account/QVUserEditViewController.h"

#include "account/AccountSignOut.h"
#include "account/CityViewController.h"
#include "account/QVAPIHelperUserCenter.h"
#include "account/QVPhoneValidViewController.h"
#include "account/QVUserInfo.h"
#include "account/QVUserNameInputPopView.h"
#include "account/ReplyText.h"
#include "core/HostTable.h"
#include "net/QVAccount.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/net/Url.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/core/Layer.h"
#include "ui/QVTableView.h"
#include "ui/QVTableViewCell.h"
#include "ui/ToastExtensions.h"
#include "web/QVWebBridgeViewController.h"

namespace {

constexpr const char* kProfileCellIdentifier = "identifier";
constexpr const char* kBirthdayFormat = "yyyy-MM-dd";
// Also serves as an identity: btnClickAction compares a button's title with this constant to tell
// phone binding from verification.
constexpr const char* kBindTitle = "点击绑定";
constexpr const char* kAuthTitle = "点击认证";
constexpr double kValueLabelLeft = 90;

// The profile the page reads; an empty one (nickname change not allowed) before any fetch.
QVUserInfo shownProfile() {
    // The result is a copy, so changing it does not touch the account's record; accepted values
    // are written through storeInProfile instead.
    const auto& profile = QVAccount::sharedInstance().userInfo();
    return profile ? *profile : QVUserInfo{};
}

// A missing verification state (or no profile at all) is not a verification.
bool isVerified(const QVUserInfo& profile) { return !profile.isauth.empty() && profile.isauth != "0"; }

// Stores an accepted value in the account's profile (skipped while there is none).
void storeInProfile(const std::function<void(QVUserInfo&)>& store) {
    if (const auto& profile = QVAccount::sharedInstance().userInfo()) store(*profile);
}

// One profile update's reply. Whatever became of the page, an accepted value is stored and
// announced, unless the user signed out meanwhile; the toasts and the reload need the page.
void handleUpdate(fnd::Promise<fnd::Json> request, const std::weak_ptr<QVUserEditViewController>& weakPage,
                  std::function<void()> storeAccepted, bool reloadAlways) {
    // Taken when the request is sent. If it is 4 now and 5 when the reply comes, the value belongs
    // to an ended sign-in and must not be written into the next user's profile.
    const auto generation = QVAccount::sharedInstance().signInGeneration();
    std::move(request).then(
        [weakPage, storeAccepted = std::move(storeAccepted), reloadAlways, generation](const fnd::Json& reply) {
            // Locked once for the whole handler, so the page either stays alive through the toasts
            // and the reload or is skipped in all of them.
            const auto page = weakPage.lock();
            const bool signInEnded = QVAccount::sharedInstance().signInGeneration() != generation;
            // Anything but a JSON object has no status or info to read, so it gets a fixed failure
            // text.
            if (!reply.is_object()) {
                if (page) showToast("提交失败");
            } else {
                // Shown for acceptance and refusal alike; the text comes from the server.
                if (page) showToast(replyText(reply, "info"));
                if (replyText(reply, "status") == "success" && !signInEnded) {
                    // The store comes before the post, so that observers who read the profile on
                    // the notification find the new value.
                    storeAccepted();
                    fnd::NotificationCenter::defaultCenter().post(QVAccount::kQVUserDidChangeUserInfo);
                }
            }
            // Runs after the store, so the redrawn cells see the changed profile. The nickname
            // update asks for this because acceptance takes away the right to rename, which
            // changes the row's arrow, inset and colour.
            if (page && reloadAlways) page->tableView()->reloadData();
        },
        [weakPage](const fnd::Error& error) {
            // A failed request leaves the edited text on the page, and the error is handed on only
            // while the page still exists.
            if (weakPage.lock()) QVAPIHelper::sharedInstance().handleApiError(error);
        });
}

std::shared_ptr<ui::Button> accessoryButton(const std::string& title) {
    // The width of 75 is repeated in the accessory width that the cell layout computes; change
    // both together.
    auto button = ui::Button::create(gfx::Rect{0, 0, 75, 30});
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    button->titleLabel()->setFont(gfx::Font::systemFont(15));
    button->setBackgroundColor(gfx::Color::rgb255(103, 178, 250));
    button->layer()->setCornerRadius(6);
    return button;
}

}  // namespace

// The observers were registered under this address, so they must be gone before the address can be
// used by another object.
QVUserEditViewController::~QVUserEditViewController() { fnd::NotificationCenter::defaultCenter().removeObserver(this); }

// The order must match the Row enum and contentArray: index 0 is Name and index 6 is Phone. The
// size of this list is also the table's row count.
std::vector<std::string> QVUserEditViewController::categoryArray() const {
    return {"用户名", "性别：", "城市：", "出生年月：", "是否认证：", "认证信息：", "绑定手机："};
}

void QVUserEditViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    setTitle("设置");
    // isNewUser has to be set before the view loads, as it decides here on the back button and the
    // name prompt, and later on the footer button.
    if (isNewUser) {
        navigationItem().setHidesBackButton(true);
        askNewUserName();
    }
    const auto& account = QVAccount::sharedInstance();
    const QVUserInfo profile = shownProfile();
    // Filled in Row order, one text per label, because setRow and the cells index it by row number
    // without a bounds check.
    contentArray = {account.userName().value_or(""),
                    profile.gender,
                    profile.city,
                    profile.birthday,
                    isVerified(profile) ? "已认证" : "未认证",
                    profile.authinfo,
                    account.phone()};
    // Called for its side effect of building the table and adding it to the view. It comes after
    // contentArray is filled, since the cells read from there.
    tableView();

    // The weak pointer keeps the notification centre from holding the page alive through its own
    // observers.
    const std::weak_ptr<QVUserEditViewController> weak = sharedAs<QVUserEditViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // The redraw makes the cells ask the profile again whether the nickname may be changed.
    center.addObserver(this, QVAccount::kQVUserDidFetchUserInfo, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->tableView()->reloadData();
    });
    center.addObserver(this, QVAccount::kQVUserDidBindPhone, [weak](const fnd::Notification&) {
        if (const auto self = weak.lock()) self->didChangeUserPhone();
    });
}

// ---- Views ----

const std::shared_ptr<QVTableView>& QVUserEditViewController::tableView() {
    // Later calls return here, so the handlers can use this accessor freely without adding a
    // second table.
    if (tableView_) return tableView_;
    tableView_ = QVTableView::create(view()->bounds());
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->setDataSource(sharedAs<ui::TableViewDataSource>());
    tableView_->setDelegate(sharedAs<ui::TableViewDelegate>());
    auto footer = ui::View::create({0, 0, view()->bounds().width(), 100});
    footer->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    // The footer is 100 high and the button takes 20 to 60 of it, which leaves 40 points below.
    footer->addSubview(logoutButton());
    tableView_->setTableFooterView(footer);
    view()->addSubview(tableView_);
    return tableView_;
}

const std::shared_ptr<ui::Button>& QVUserEditViewController::logoutButton() {
    if (logoutButton_) return logoutButton_;
    // Margins of 20 on both sides: a view 320 wide gives a button 280 wide, and the flexible width
    // keeps the margins on resize.
    logoutButton_ = ui::Button::create(gfx::Rect{20, 20, view()->bounds().width() - 40, 40});
    logoutButton_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    logoutButton_->setTitleColor(gfx::Color::white(1), ui::ControlStates::Normal);
    logoutButton_->titleLabel()->setFont(gfx::Font::systemFont(15));
    logoutButton_->setBackgroundColor(gfx::Color::orange());
    logoutButton_->layer()->setCornerRadius(4);
    logoutButton_->setTitle(isNewUser ? "确认" : "注销登录", ui::ControlStates::Normal);
    const std::weak_ptr<QVUserEditViewController> weak = sharedAs<QVUserEditViewController>();
    // Captured by value, so the action stays in step with the title chosen above even if isNewUser
    // changes later.
    const bool newUser = isNewUser;
    logoutButton_->addTarget(
        weak,
        [weak, newUser] {
            const auto self = weak.lock();
            if (!self) return;
            if (newUser)
                self->clickOkAction();
            else
                self->clickLogoutAction();
        },
        ui::ControlEvent::TouchUpInside);
    return logoutButton_;
}

const std::shared_ptr<QVDatePickerView>& QVUserEditViewController::datePickerView() {
    if (datePickerView_) return datePickerView_;
    datePickerView_ = QVDatePickerView::create();
    // The profile's birthday is read once, when the picker is first created; later calls reuse the
    // same picker without setting the start date again.
    datePickerView_->setStartDate(fnd::parseDate(shownProfile().birthday, kBirthdayFormat));
    datePickerView_->setDelegate(sharedAs<QVDatePickerViewDelegate>());
    return datePickerView_;
}

// ---- Rows ----

long QVUserEditViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    // Taken from the labels, so a new label adds a row; contentArray and the Row enum must then
    // grow with it.
    return static_cast<long>(categoryArray().size());
}

double QVUserEditViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    return indexPath.row == Name ? 70 : 44;
}

// Fills one row: the label on the left, the value in a label of its own, and an arrow, a button or
// nothing on the right. A reused cell still carries the state of the row it showed before, so
// whatever differs between rows is set again on each call.
std::shared_ptr<ui::TableViewCell> QVUserEditViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& table, const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier(kProfileCellIdentifier);
    if (!cell) {
        cell = QVTableViewCell::create(ui::TableViewCellStyle::Value2, kProfileCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto valueLabel = ui::Label::create();
        // The tag is how the label is found again on reuse; it is added once, when the cell is
        // created.
        valueLabel->setTag(kValueLabelTag);
        valueLabel->setTextAlignment(gfx::TextAlignment::Right);
        valueLabel->setFont(gfx::Font::systemFont(14));
        cell->contentView()->addSubview(valueLabel);
    }
    const long row = indexPath.row;
    const bool mayRename = shownProfile().change;
    const bool phoneEmpty = QVAccount::sharedInstance().phone().empty();
    cell->textLabel()->setTextAlignment(gfx::TextAlignment::Left);
    cell->textLabel()->setTextColor(gfx::Color::fromHex(0x959595));
    cell->textLabel()->setText(categoryArray()[static_cast<std::size_t>(row)]);

    // The gap between the value's right end and the accessory or the cell edge: 16 without an
    // accessory, 4 beside an arrow, 8 beside a button.
    double inset = 16;
    bool indicator = false;
    if (row == Name) {
        indicator = mayRename;
        inset = mayRename ? 4 : 16;
    } else if (row >= Gender && row <= Birthday) {
        // The range test above relies on Gender, City and Birthday being consecutive in the Row
        // enum.
        indicator = true;
        inset = 4;
    }
    cell->setAccessoryType(indicator ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                     : ui::TableViewCellAccessoryType::None);
    std::shared_ptr<ui::Button> button;
    // The verification row gets its button in either state, the phone row only while the account
    // has no number.
    if (row == AuthState || (row == Phone && phoneEmpty)) {
        button = accessoryButton(row == AuthState ? kAuthTitle : kBindTitle);
        const std::weak_ptr<QVUserEditViewController> weak = sharedAs<QVUserEditViewController>();
        button->addTarget(
            weak,
            [weak](ui::Control& sender) {
                if (const auto self = weak.lock()) self->btnClickAction(static_cast<const ui::Button&>(sender));
            },
            ui::ControlEvent::TouchUpInside);
        inset = 8;
    }
    // For a row without a button this passes null, which clears a button left over from the cell's
    // earlier row.
    cell->setAccessoryView(button);

    const auto valueLabel = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kValueLabelTag));
    const auto height = tableViewHeightForRowAtIndexPath(table, indexPath);
    // Placed for the content view's width once the cell has placed its accessory (33 points for
    // the indicator, the view's width and 15 for a button).
    const double accessoryWidth = button ? 75 + 15 : indicator ? 33 : 0;
    // In a table 320 wide an arrow row leaves 287 for the content, so the value label gets 287 -
    // 90 - 4 = 193. A button row gives 230 - 90 - 8 = 132, and a plain row 320 - 90 - 16 = 214.
    const double contentWidth = table.bounds().width() - accessoryWidth;
    // On a very narrow table the subtraction could go below zero, so the width is held at 0.
    valueLabel->setFrame({kValueLabelLeft, 0, std::max(0.0, contentWidth - kValueLabelLeft - inset), height});
    // A grey nickname tells the user that it cannot be changed.
    valueLabel->setTextColor(row == Name && !mayRename ? gfx::Color::lightGray() : gfx::Color::black());
    valueLabel->setText(contentArray[static_cast<std::size_t>(row)]);
    return cell;
}

// Changes the shown text alone; the account's profile waits for the server's acceptance.
// contentArray must already be filled, as the index is not checked.
void QVUserEditViewController::setRow(Row row, const std::string& value) {
    contentArray[static_cast<std::size_t>(row)] = value;
}

void QVUserEditViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    switch (indexPath.row) {
    case Name:
        // A new user cannot leave without a name: a refused or failed one is asked for again.
        if (isNewUser && !newUserNameAccepted_) askNewUserName();
        else if (shownProfile().change) editName();
        break;
    case Gender:
        // The order of the two choices fixes their button indexes, 0 for "男" and 1 for "女", which
        // actionSheetClickedButtonAtIndex relies on.
        ui::ActionSheet::create("性别选择", sharedAs<ui::ActionSheetDelegate>(), "取消", std::nullopt, {"男", "女"})
            ->showInView(view());
        break;
    case City: presentCityPicker(); break;
    // The chosen date comes back through datePickerViewDidDismissWithDate.
    case Birthday: datePickerView()->show(); break;
    default: break;
    }
}

// ---- Editing ----

void QVUserEditViewController::askNewUserName() {
    // Uses the prompt with a single OK button, whose handler takes no cancel flag. Entering a name
    // does not settle the matter: newUserNameAccepted_ changes when the server agrees, and until
    // then a tap on the row prompts again.
    const std::weak_ptr<QVUserEditViewController> weak = sharedAs<QVUserEditViewController>();
    QVUserNameInputPopView::showSingleOkButtonWithAlertText(QVAccount::sharedInstance().title(),
                                                            [weak](const std::string& name) {
                                                                const auto self = weak.lock();
                                                                if (!self) return;
                                                                self->setRow(Name, name);
                                                                self->updateUserInfoWithUserName(name);
                                                                self->tableView()->reloadData();
                                                            });
}

void QVUserEditViewController::editName() {
    const std::weak_ptr<QVUserEditViewController> weak = sharedAs<QVUserEditViewController>();
    QVUserNameInputPopView::showWithAlertText(QVAccount::sharedInstance().title(),
                                              [weak](const std::string& name, bool cancelled) {
                                                  const auto self = weak.lock();
                                                  // A cancelled prompt changes neither the row nor the
                                                  // server's value.
                                                  if (!self || cancelled) return;
                                                  self->setRow(Name, name);
                                                  self->updateUserInfoWithUserName(name);
                                                  self->tableView()->reloadData();
                                              });
}

void QVUserEditViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, long buttonIndex) {
    // Other indexes, such as that of the cancel button, mean that no gender was chosen.
    if (buttonIndex != 0 && buttonIndex != 1) return;
    const std::string gender = buttonIndex == 0 ? "男" : "女";
    setRow(Gender, gender);
    updateUserInfoWithGender(gender);
    tableView()->reloadData();
}

void QVUserEditViewController::presentCityPicker() {
    auto picker = ui::ViewController::create<CityViewController>();
    // Starts from the stored city, which differs from the shown one after a refused edit.
    picker->currentCityString = shownProfile().city;
    const std::weak_ptr<QVUserEditViewController> weak = sharedAs<QVUserEditViewController>();
    picker->selectString = [weak](const std::string& city) {
        const auto self = weak.lock();
        if (!self) return;
        self->setRow(City, city);
        self->updateUserInfoWithCity(city);
        self->tableView()->reloadData();
    };
    presentViewController(picker, true);
}

void QVUserEditViewController::datePickerViewDidDismissWithDate(QVDatePickerView&, fnd::Date date) {
    // Written in the format that datePickerView() parses, so a stored birthday can serve as the
    // start date of a picker created later.
    const std::string birthday = fnd::formatDate(date, kBirthdayFormat);
    setRow(Birthday, birthday);
    updateUserInfoWithBirthday(birthday);
    tableView()->reloadData();
}

// ---- Sending ----

void QVUserEditViewController::updateUserInfoWithUserName(const std::string& name) {
    const std::weak_ptr<QVUserEditViewController> weak = sharedAs<QVUserEditViewController>();
    handleUpdate(QVAPIHelperUserCenter::updateUserMemberInfoWithUserName(QVAPIHelper::sharedInstance(), name), weak,
                 [name, weak] {
                     // The flag belongs to the page and is skipped once the page has gone; the
                     // account's name and profile below are updated in either case.
                     if (const auto self = weak.lock()) self->newUserNameAccepted_ = true;
                     QVAccount::sharedInstance().setUserName(name);
                     storeInProfile([&name](QVUserInfo& profile) {
                         profile.username = name;
                         profile.change = false;  // a nickname is changed once
                     });
                 },
                 true);
}

// No reload is requested, because the row already shows the new text and nothing else on the page
// depends on it. The value is copied into the callback, since the caller's string may be gone when
// the reply arrives.
void QVUserEditViewController::updateUserInfoWithGender(const std::string& gender) {
    handleUpdate(QVAPIHelperUserCenter::updateUserMemberInfoWithGender(QVAPIHelper::sharedInstance(), gender),
                 sharedAs<QVUserEditViewController>(),
                 [gender] { storeInProfile([&gender](QVUserInfo& profile) { profile.gender = gender; }); }, false);
}

// Takes the same path as the gender: a refusal leaves the profile's city as it was, while the row
// keeps the text the user picked.
void QVUserEditViewController::updateUserInfoWithCity(const std::string& city) {
    handleUpdate(QVAPIHelperUserCenter::updateUserMemberInfoWithCity(QVAPIHelper::sharedInstance(), city),
                 sharedAs<QVUserEditViewController>(),
                 [city] { storeInProfile([&city](QVUserInfo& profile) { profile.city = city; }); }, false);
}

// Expects the yyyy-MM-dd text built by the date picker's handler, which is sent and stored
// unchanged.
void QVUserEditViewController::updateUserInfoWithBirthday(const std::string& birthday) {
    handleUpdate(QVAPIHelperUserCenter::updateUserMemberInfoWithBirthday(QVAPIHelper::sharedInstance(), birthday),
                 sharedAs<QVUserEditViewController>(),
                 [birthday] { storeInProfile([&birthday](QVUserInfo& profile) { profile.birthday = birthday; }); },
                 false);
}

void QVUserEditViewController::didChangeUserPhone() {
    // The number is read back from the account, so it must be stored there before the notification
    // is posted. The reload then drops the bind button, as the number is no longer empty.
    setRow(Phone, QVAccount::sharedInstance().phone());
    tableView()->reloadData();
}

// ---- Buttons ----

void QVUserEditViewController::btnClickAction(const ui::Button& button) {
    const auto navigation = navigationController();
    // Both targets are pushed, so without a navigation controller a tap does nothing.
    if (!navigation) return;
    if (button.currentTitle() == kBindTitle) {
        navigation->pushViewController(ui::ViewController::create<QVPhoneValidViewController>(), true);
        return;
    }
    // The verification page is always fetched over https.
    std::string host = HostTable::shared().host("userCenter");
    // Removes a leading scheme together with its three separator characters, so the prefix added
    // below does not double it; a host without a scheme stays as it is.
    if (const auto scheme = host.find("://"); scheme != std::string::npos) host.erase(0, scheme + 3);
    navigation->pushViewController(
        QVWebBridgeViewController::initWithURL(fnd::Url::parse("https://" + host + "/usercenter/auth.php")), true);
}

void QVUserEditViewController::clickLogoutAction() {
    // Signing out comes first, so the sign-in state is already cleared when the root page comes
    // back into view.
    signOutLocally();
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}

void QVUserEditViewController::clickOkAction() {
    // Tests the account's name, not the text in the row. On this page that name is set when the
    // server accepts it, so a name still waiting for its reply does not count; a missing name
    // reads as empty.
    if (QVAccount::sharedInstance().userName().value_or("").empty()) {
        showToast("用户名不能为空");
        return;
    }
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
}
