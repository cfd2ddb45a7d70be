// The speaking right: asked of the comment host each time editing begins; its answer may show a
// message and send the user to the phone-binding page, a forced logout, the login page or the
// nickname pop-up.
#include "comments/InputTextView.h"

#include "account/LoginFlow.h"
#include "account/QVAPIHelperUserCenter.h"
#include "account/QVPhoneValidViewController.h"
#include "account/QVUserNameInputPopView.h"
#include "account/UserLoginViewController.h"
#include "ui/ApplicationShell.h"
#include "core/DeviceTypeManager.h"
#include "core/HostTable.h"
#include "core/StringExtensions.h"
#include "net/QVAPIHelper.h"
#include "net/QVAccount.h"
#include "net/RequestResultObj.h"
#include "net/RequsetManager.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/net/Promise.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/TextView.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/hud/Toast.h"
#include "ui/BaseScreenLinks.h"

namespace {

// In seconds. The message waits this long while followAct runs at once, so a page the answer opens
// is already on its way when the message shows.
constexpr double kInfoToastDelay = 0.25;

// A missing key and a value that is not a string both read as empty text, so callers need only one
// test. The callers here check for an object first.
std::string textOf(const fnd::Json& dic, const char* key) {
    const auto found = dic.find(key);
    return found != dic.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The stack full-screen pages go on: the root navigation controller, else the window's root.
std::shared_ptr<ui::NavigationController> rootNavigation() {
    if (auto root = BaseScreenLinks::rootNAVC()) return root;
    const auto shell = ApplicationShell::current();
    const auto window = shell ? shell->shellWindow() : nullptr;
    return window ? window->rootViewControllerAs<ui::NavigationController>() : nullptr;
}

// Without a navigation controller the page is dropped silently, yet the steps before the push
// (keyboard dismissed, user logged out) stay done.
void pushOnRoot(const std::shared_ptr<ui::ViewController>& page) {
    if (const auto navigation = rootNavigation()) navigation->pushViewController(page, true);
}

std::shared_ptr<UserLoginViewController> nicknameLoginPage() {
    auto login = ui::ViewController::create<UserLoginViewController>();
    login->setTitle("昵称创建");
    login->setBarToHiddenCustom(true);
    return login;
}

// The nickname the user chose in the pop-up goes to the user centre.
void submitNickname(const std::string& name, bool cancelled) {
    if (cancelled) return;
    // The reply arrives later, so the callback keeps its own copy of the name.
    QVAPIHelperUserCenter::updateUserMemberInfoWithUserName(QVAPIHelper::sharedInstance(), name)
        .then(
            [name](const fnd::Json& reply) {
                if (!reply.is_object()) return;
                LoginFlow::toast(textOf(reply, "info"), ui::Toast::kTextToastDuration);
                // The reply's message is shown for success and refusal alike, but the account
                // changes only on "success"; after a refusal the old name stays.
                if (textOf(reply, "status") != "success") return;
                QVAccount::sharedInstance().setUserName(name);
                // Posted after setUserName so that observers reading the account find the new
                // name.
                fnd::NotificationCenter::defaultCenter().post(QVAccount::kQVUserDidChangeUserInfo);
            },
            [](const fnd::Error& error) { QVAPIHelper::sharedInstance().handleApiError(error); });
}

// The answer can arrive after the bar is gone; then nothing happens here.
void resign(const std::weak_ptr<InputTextView>& weakBar) {
    if (const auto bar = weakBar.lock(); bar && bar->textView) bar->textView->resignFirstResponder();
}

// Acts on the one step the answer names. A missing act arrives as empty text and, like an unknown
// one, matches no branch, so the user simply goes on typing.
void followAct(const std::string& act, const fnd::Json& data, const std::weak_ptr<InputTextView>& weakBar,
               const std::shared_ptr<ui::TextView>& textView) {
    if (act == "bind_phone") {
        resign(weakBar);
        pushOnRoot(ui::ViewController::create<QVPhoneValidViewController>());
    } else if (act == "to_logout") {
        resign(weakBar);
        // The logout comes first, so the side menu reload and the login page both start from the
        // signed-out account.
        QVAccount::sharedInstance().logout();
        LoginFlow::reloadSideMenu();
        pushOnRoot(ui::ViewController::create<UserLoginViewController>());
    } else if (act == "to_login") {
        auto login = nicknameLoginPage();
        textView->resignFirstResponder();
        pushOnRoot(login);
    } else if (act == "change_name") {
        resign(weakBar);
        QVUserNameInputPopView::showWithAlertText(textOf(data, "title"), submitNickname);
    }
}

}  // namespace

// Returns at once: the user can type while the request is pending, and the callback steps in only
// when the answer arrives. sharedAs requires the bar to be owned by a shared_ptr.
void InputTextView::askSpeakingRight() {
    // The model name may hold spaces and other characters a query value cannot carry as they are.
    const std::string query = fnd::stringWithFormat(
        "c=user&act=canSpeak&device=ios-%@", stringByURLEncode(DeviceTypeManager::getDevicePlatform()));
    const std::string url =
        fnd::stringWithFormat("%@?%@", HostTable::shared().host("comment") + "/boot.php", query);
    const std::weak_ptr<InputTextView> weakBar = sharedAs<InputTextView>();
    // The text view is kept alive until the answer comes, whereas the bar is held weakly so that a
    // slow request does not prolong its life.
    const std::shared_ptr<ui::TextView> text = textView;
    RequsetManager::requestFeedBackBlock(
        [weakBar, text](const RequestResultPtr& result) {
            // A failed request or an answer that is not an object changes nothing: editing
            // continues.
            if (!result || !result->data || !result->data->is_object()) return;
            const fnd::Json& reply = *result->data;
            const std::string info = textOf(reply, "info");
            if (!info.empty()) {
                // The message does not depend on the act below, so one answer can cause both. The
                // bar is looked up again after the delay, and a plain toast stands in if it has
                // gone.
                fnd::RunLoop::main().postAfter(kInfoToastDelay, [weakBar, info] {
                    if (const auto bar = weakBar.lock()) bar->showServerInfo(info);
                    else LoginFlow::toast(info, ui::Toast::kTextToastDuration);
                });
            }
            // The message sits at the top level of the answer, the act inside its "data" object;
            // without that object only the message is shown.
            const auto data = reply.find("data");
            if (data == reply.end() || !data->is_object()) return;
            followAct(textOf(*data, "act"), *data, weakBar, text);
        },
        url);
}
