// The login page's nickname editor: the confirm, the two requests behind it, the back-button
// question and logout.

#include "account/AccountSignOut.h"
#include "account/AuthorizeManager.h"
#include "account/KRTMessageHelper.h"
#include "account/LoginFlow.h"
#include "account/QVLoginOpenID.h"
#include "account/ReplyText.h"
#include "account/UserLoginStore.h"
#include "account/UserLoginViewController.h"
#include "core/AppConfig.h"
#include "core/Common.h"
#include "core/KRTOnlyCara.h"
#include "net/QVAccount.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/crypto/Digest.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/json/JsonReading.h"
#include "platform/kits/Analytics.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/Toast.h"
#include "ui/KRTAlertView.h"

#include <algorithm>

namespace {

// Removes the space character anywhere in the text, not just at the ends: " ab cd" becomes "abcd".
// Other blank characters stay.
std::string withoutSpaces(std::string value) {
    value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
    return value;
}

// A form POST whose completion keeps the page until it has run.
void postKeepingPage(const std::shared_ptr<UserLoginViewController>& page, const std::string& stem,
                     const fnd::Json& parameters,
                     std::function<void(UserLoginViewController&, const std::optional<fnd::Json>&)> done) {
    // The completion owns the page through a shared pointer, so `*page` is valid even after the
    // page has left its stack. A missing result and a result without data both reach `done` as
    // nullopt, which leaves it one check to make.
    RequsetManager::requestPostFeedBackBlock(
        [page, done = std::move(done)](const RequestResultPtr& result) {
            done(*page, result ? result->data : std::nullopt);
        },
        LoginFlow::userCenterURL(stem), parameters);
}

}  // namespace

bool UserLoginViewController::responds(ui::TextFieldDelegate::Op op) const {
    using Op = ui::TextFieldDelegate::Op;
    return op == Op::DidBeginEditing || op == Op::DidEndEditing || op == Op::ShouldReturn;
}

// The return key only puts the keyboard away; nothing is sent until finishEvent runs.
bool UserLoginViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

void UserLoginViewController::finishEvent() {
    if (!showName_) return;
    view()->endEditing(true);
    const std::string name = withoutSpaces(showName_->text());
    // The stripped name goes back into the field because nicknameRequest and handleNicknameReply
    // read it from there.
    showName_->setText(name);
    const auto& account = QVAccount::sharedInstance();
    // An unchanged name needs no request, so the page just closes. The test stands before the
    // empty check: with an account name of "" and an empty field the page closes without a toast.
    if (account.userName() && name == *account.userName()) {
        popEvent();
        return;
    }
    if (name.empty()) {
        LoginFlow::toast("昵称不能为空", 2);
        return;
    }
    // Spaces are gone by now, so "ab cd" is measured as four characters and passes, while "ab c"
    // counts as three and is refused.
    if (!Common::regexString(name, "^.{4,12}$")) {
        LoginFlow::toast("昵称长度是4-12个字符", ui::Toast::kTextToastDuration);
        return;
    }
    // In the alternative-host mode a user without an open id sends the sign-in request alone; the
    // others go on to the binding request below.
    if (!QVLoginOpenID() && AppConfig::sharedManager().urlIsM245) {
        nicknameRequest();
        return;
    }
    const std::string udid = account.udid();
    // The preliminary sign-in: its answer does not change the outcome.
    RequsetManager::requestPostFeedBackBlock(
        [](const RequestResultPtr&) {}, LoginFlow::userCenterURL("/mobile/signin"),
        fnd::Json{{"username", name}, {"udid", udid}, {"appname", "quorvex"}, {"_platform", "ios"}});
    // Kept in a member because otherWayUserRequest completes and sends it, and
    // requestUserInfoSuccessEventWithUsername can read it later.
    parmeter_ = fnd::Json{{"act", "updateusername"},
                          {"username", name},
                          {"udid", udid},
                          {"opentype", UserLoginStore::value(UserLoginStore::kOpentype)},
                          {"openid", QVLoginOpenID().value_or("")},
                          {"pic", UserLoginStore::value(UserLoginStore::kOpenpic)}};
    otherWayUserRequest();
}

void UserLoginViewController::nicknameRequest() {
    const auto page = sharedAs<UserLoginViewController>();
    Common::showWaitingOnViewControl(page);
    const std::string name = showName_ ? showName_->text() : std::string();
    postKeepingPage(
        page, "/mobile/signin",
        fnd::Json{{"username", name},
                  {"udid", QVAccount::sharedInstance().udid()},
                  {"appname", "quorvex"},
                  {"_platform", "ios"}},
        [](UserLoginViewController& self, const std::optional<fnd::Json>& data) { self.handleNicknameReply(data); });
}

void UserLoginViewController::handleNicknameReply(const std::optional<fnd::Json>& data) {
    Common::hideWaitingOnViewControl(sharedAs<UserLoginViewController>());
    if (!data || !data->is_object()) {
        LoginFlow::toast("请求失败", ui::Toast::kTextToastDuration);
        return;
    }
    LoginFlow::toast(replyText(*data, "info"), ui::Toast::kTextToastDuration);
    if (replyText(*data, "status") != "success") return;
    const std::string name = showName_ ? showName_->text() : std::string();
    auto& account = QVAccount::sharedInstance();
    auto store = UserLoginStore::read();
    store[UserLoginStore::kShortTimeName] = name;
    store[UserLoginStore::kUdid] = account.udid();
    UserLoginStore::write(store);
    // The account gets the new name before the calls below, since updateContentV fills the editor
    // from it. popEvent then closes the page if it is still on top.
    account.setUserName(name);
    tellDelegate(true);
    LoginFlow::reloadSideMenu();
    updateContentV();
    popEvent();
}

void UserLoginViewController::otherWayUserRequest() {
    if (!parmeter_) return;
    const std::string time = Common::getTimeTamp();
    // This is a reference, so the added fields stay in parmeter_; a repeated call overwrites the
    // time and the check value with new ones.
    auto& parameters = *parmeter_;
    parameters["time"] = time;
    // The digest covers the name, the device id, the salt and the time, joined in this order.
    // `time` must be the same text that is sent under "time"; calling getTimeTamp again here could
    // give another value and a digest that does not belong to the request.
    parameters["chk"] = fnd::md5Hex(replyText(parameters, "username") + QVAccount::sharedInstance().udid() +
                                    ServiceKeys::value("bindingSalt") + time);
    parameters["appname"] = "quorvex";
    parameters["_platform"] = "ios";
    const std::string opentype = replyText(parameters, "opentype");
    const bool isUpdate = replyText(parameters, "act") == "updateusername";
    const auto page = sharedAs<UserLoginViewController>();
    Common::showWaitingOnViewControl(page);
    postKeepingPage(page, "/mobile/binding", parameters,
                    [opentype, isUpdate](UserLoginViewController& self, const std::optional<fnd::Json>& data) {
                        self.handleBindingUpdateReply(data, opentype, isUpdate);
                    });
}

void UserLoginViewController::handleBindingUpdateReply(const std::optional<fnd::Json>& data,
                                                       const std::string& opentype, bool isUpdate) {
    Common::hideWaitingOnViewControl(sharedAs<UserLoginViewController>());
    if (!data || !data->is_object()) {
        LoginFlow::toast("绑定失败", 2);
        return;
    }
    const std::string status = replyText(*data, "status");
    if (status == "success") {
        // The act is passed as nullopt because it is followed below; handing it over would follow
        // "change_name" twice. This call already goes back to the root, and the popEvent below
        // acts only if the page is still on top.
        requestUserInfoSuccessEventWithUsername(replyText(*data, "username"), isUpdate, opentype, std::nullopt);
        KRTMessageHelper::sharedInstacetype().signRequestWithForced(true);
        KRTOnlyCara::sharedInstance().sendOnlyCaraInfoToServer();
        popEvent();
        const std::string act = replyText(*data, "act");
        LoginFlow::followAct(act == "bind_phone" || act == "change_name" ? act : std::string());
    } else if (status == "error") {
        LoginFlow::toast(fnd::stringWithFormat("%@", replyText(*data, "info")), 3);
    }
    KRTMessageHelper::sharedInstacetype().rootRequest();
}

void UserLoginViewController::backAction() {
    const auto& account = QVAccount::sharedInstance();
    const std::string typed = showName_ ? showName_->text() : std::string();
    // With the account name "abcd", a field holding "abcd" or nothing closes the page at once, and
    // "abce" asks first. Spaces are not stripped here: "abcd " asks too, and on yes finishEvent
    // strips it, finds the name unchanged and closes the page.
    const bool changed = !typed.empty() && (!account.userName() || typed != *account.userName());
    if (!QVAccount::isLogined() || !changed) {
        popEvent();
        return;
    }
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    KRTAlertView::showAlertWithTitle(
        "提醒", "您的昵称修改了\n是否要用此昵称", std::string("否"),
        [weak](long index) {
            const auto self = weak.lock();
            if (!self) return;
            if (index == 1) {
                self->finishEvent();
            } else {
                self->popEvent();
            }
        },
        std::string("是"));
}

void UserLoginViewController::btnLoginOut() {
    kit::Analytics::shared().event("username_quit");
    const std::string platform = UserLoginStore::value(UserLoginStore::kOpentype);
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    // Ignores the text it is given, so the local sign-out does not depend on what the platform
    // answers. If the page has gone, the account is still signed out, only without the toast, the
    // delegate call and the rebuild.
    const auto finish = [weak](const std::string&) {
        if (const auto self = weak.lock()) {
            self->loginOutFinishEvent();
        } else {
            signOutLocally();
        }
    };
    if (platform.empty()) {
        finish("");
        return;
    }
    AuthorizeManager::sharedManager().authLogoutWithToken(AuthorizeManager::platformToken(platform).value_or(""),
                                                          platform, finish);
}

// The local sign-out has to come first: updateContentV looks at the account state and would
// otherwise build the signed-in page again.
void UserLoginViewController::loginOutFinishEvent() {
    signOutLocally();
    LoginFlow::toast("退出成功", 2);
    tellDelegate(false);
    LoginFlow::reloadSideMenu();
    updateContentV();
}

void UserLoginViewController::tapAction() {
    if (showName_) showName_->resignFirstResponder();
}

// The recognizer is attached only while the field is being edited; it is made once and then
// reused. Its closure holds the page weakly, because the page owns the recognizer and a strong
// pointer back would form a cycle.
void UserLoginViewController::addTapAction() {
    if (!tap_) {
        const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
        tap_ = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
            if (const auto self = weak.lock()) self->tapAction();
        });
    }
    view()->addGestureRecognizer(tap_);
}

void UserLoginViewController::removeTapAction() {
    if (tap_) view()->removeGestureRecognizer(tap_);
}
