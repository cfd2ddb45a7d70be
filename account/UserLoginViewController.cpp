/*
 * Builds the login page for the current account state and carries a platform login through to the
 * stored account. updateContentV chooses between the platform buttons and the nickname editor, so
 * it has to run again when the sign-in state changes. Logins are completed along two paths:
 * loginWithUserName sends an identity to the site and handleBindingReply takes the answer, while
 * the QQ web page reports to authQQdelegateWith, which goes on to
 * requestUserInfoSuccessEventWithUsername. A successful login on either path returns to the root
 * page. Callbacks hold the page weakly, since it may be gone before an answer comes.
 */
#include "account/UserLoginViewController.h"

#include "account/AuthQQWebview.h"
#include "account/AuthorizeManager.h"
#include "account/LoginBinding.h"
#include "account/LoginFlow.h"
#include "account/LoginViews.h"
#include "account/QVLoginOpenID.h"
#include "account/ReplyText.h"
#include "account/UserLoginStore.h"
#include "ui/ApplicationShell.h"
#include "core/AppConfig.h"
#include "forum/KRTBBSViewController.h"
#include "net/QVAccount.h"
#include "platform/foundation/files/UserDefaults.h"
#include "platform/graphics/ImageLibrary.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/QQKit.h"
#include "platform/kits/WeChatKit.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/hud/Toast.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "schedule/RootViewController.h"

namespace {

// There is one flag per platform, such as "otherWayLoginqq", so the first login with each one gets
// its own hint.
std::string firstLoginKey(const std::string& platform) { return "otherWayLogin" + platform; }

}  // namespace

void UserLoginViewController::viewDidLoad() {
    SettingBaseViewController::viewDidLoad();
    kit::Analytics::shared().event("username");
    setStatisName(std::string("昵称"));
    ui::bindBackgroundColor(view(), "REPORT_TABLEBG");
    cancelLeftItemBtn();
    updateContentV();
}

void UserLoginViewController::updateContentV() {
    // The list is copied because removeFromSuperview changes the view's own list during the loop.
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(view()->subviews()))
        subview->removeFromSuperview();
    // An empty showName_ is how the other methods tell that no editor is on the page, so the
    // pointers must not outlast the removed views.
    showName_.reset();
    confirmButton_.reset();
    const bool alternativeHost = AppConfig::sharedManager().urlIsM245;
    const auto name = QVAccount::sharedInstance().userName().value_or("");
    if (QVAccount::isLogined()) {
        buildNicknameEditor(name, name);
        buildLogoutButton();
        if (!alternativeHost) {
            if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
        }
    } else if (alternativeHost) {
        buildNicknameEditor("输入一个不一样得昵称就OK了", name);
    } else {
        buildPlatformButtons();
    }
}

void UserLoginViewController::buildNicknameEditor(const std::string& placeholder, const std::string& text) {
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    auto editor = LoginViews::addNicknameEditor(*view(), AppConfig::fontCustomWithSize(14),
                                                "昵称:", gfx::Color::rgb255(205, 205, 205), weak, [weak] {
                                                    if (const auto self = weak.lock()) self->finishEvent();
                                                });
    showName_ = editor.field;
    showName_->setPlaceholder(placeholder);
    showName_->setText(text);
    showName_->setDelegate(sharedAs<ui::TextFieldDelegate>());
    confirmButton_ = editor.confirm;
}

// buildNicknameEditor must have run first: confirmButton_ is dereferenced here and is empty until
// then.
void UserLoginViewController::buildLogoutButton() {
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    LoginViews::addLogoutButton(*view(), *confirmButton_, weak, [weak] {
        if (const auto self = weak.lock()) self->btnLoginOut();
    });
}

void UserLoginViewController::buildPlatformButtons() {
    constexpr double kWidth = 300;
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    // Centres a block 300 wide: in a view 375 wide the left edge is (375 - 300) / 2 = 37.5.
    LoginViews::addPlatformButtons(*view(), (view()->bounds().size.width - kWidth) / 2, kWidth, weak,
                                   [weak](const std::string& platform) {
                                       const auto self = weak.lock();
                                       if (!self) return;
                                       if (platform == "qq") {
                                           self->QQLoginEvent();
                                       } else if (platform == "sina") {
                                           self->WeiboLoginEvent();
                                       } else {
                                           // Any name other than "qq" and "sina" ends up here.
                                           self->weixinLoginEvent();
                                       }
                                   });
}

// ---- Platform logins ----

void UserLoginViewController::QQLoginEvent() {
    kit::Analytics::shared().event("username_qq");
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    // With the QQ app installed the authorization goes through AuthorizeManager; otherwise the web
    // page is pushed and answers through authQQdelegateWith on this page.
    if (kit::QQKit::shared().isQQInstalled()) {
        AuthorizeManager::sharedManager().authQQRequestWithBlock(bindingBlock(weak));
        return;
    }
    auto web = ui::ViewController::create<AuthQQWebview>();
    web->setDelegate(sharedAs<AuthQQDelegate>());
    if (const auto navigation = navigationController()) navigation->pushViewController(web, true);
}

void UserLoginViewController::WeiboLoginEvent() {
    kit::Analytics::shared().event("username_sina");
    AuthorizeManager::sharedManager().authWeiboRequestWithBlock(
        bindingBlock(std::weak_ptr<UserLoginViewController>(sharedAs<UserLoginViewController>())));
}

void UserLoginViewController::weixinLoginEvent() {
    kit::Analytics::shared().event("username_weixin");
    AuthorizeManager::sharedManager().authWeiXinRequestWithBlock(
        bindingBlock(std::weak_ptr<UserLoginViewController>(sharedAs<UserLoginViewController>())));
}

// Both outcomes are dropped when the page has gone by then, even the failure toast. On an answer,
// the locked pointer keeps the page alive while handleBindingReply pops it.
void UserLoginViewController::loginWithUserName(const std::string& userName, const std::string& plantName,
                                                const std::string& openId, const std::string& iconURL,
                                                const std::optional<std::string>& unionid) {
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    QVAccount::sharedInstance()
        .loginWithUserName(userName, plantName, openId, iconURL, unionid)
        .then(
            [weak](const fnd::Json& reply) {
                if (const auto self = weak.lock()) self->handleBindingReply(reply);
            },
            [weak](const fnd::Error&) {
                if (weak.lock()) LoginFlow::toast("登录失败", ui::Toast::kTextToastDuration);
            });
}

// An answer that is not a dictionary ends silently. The title is taken over before the status is
// looked at, so a refused login sets it too, and the act is followed after success and failure
// alike.
void UserLoginViewController::handleBindingReply(const fnd::Json& reply) {
    if (!reply.is_object()) return;
    QVAccount::sharedInstance().setTitle(replyText(reply, "title"));
    if (replyText(reply, "status") == "success") {
        LoginFlow::startSignedInServices();
        if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
        LoginFlow::toast("登录成功", ui::Toast::kTextToastDuration);
    } else {
        LoginFlow::toast("登录失败", ui::Toast::kTextToastDuration);
    }
    LoginFlow::followAct(replyText(reply, "act"));
}

// The open id and the name go into the account state first, because the store lines read them back
// from there. Reading the whole store and changing four keys keeps the others, such as the device
// id.
void UserLoginViewController::authQQdelegateWith(const std::string& username, const std::string& /*usericon*/,
                                                 const std::string& openid, const std::optional<std::string>& act) {
    setQVLoginOpenID(openid);
    auto& account = QVAccount::sharedInstance();
    account.setUserName(username);
    auto store = UserLoginStore::read();
    store[UserLoginStore::kShortTimeName] = account.userName().value_or("");
    store[UserLoginStore::kOpenID] = QVLoginOpenID().value_or("");
    store[UserLoginStore::kOpentype] = "qq";
    // The avatar is the one the sign-in cookies carry.
    store[UserLoginStore::kOpenpic] = account.iconURL();
    UserLoginStore::write(store);
    requestUserInfoSuccessEventWithUsername(username, false, "qq", act);
}

void UserLoginViewController::requestUserInfoSuccessEventWithUsername(const std::string& username, bool isUpdateName,
                                                                      const std::string& opentype,
                                                                      const std::optional<std::string>& act) {
    // The delegate call and the pop below may drop the last outside reference to the page; this
    // one keeps it alive to the end of the method.
    const auto keep = sharedAs<UserLoginViewController>();
    if (showName_) {
        showName_->setPlaceholder(username);
        showName_->setText(username);
    }
    auto& account = QVAccount::sharedInstance();
    account.setUserName(username);
    if (isUpdateName) {
        LoginFlow::toast("更新用户名成功", 2);
        auto store = UserLoginStore::read();
        store[UserLoginStore::kShortTimeName] = username;
        store[UserLoginStore::kUdid] = account.udid();
        UserLoginStore::write(store);
    } else {
        auto& defaults = fnd::UserDefaults::standard();
        // The flag is unset at the first login with this platform: that time the toast mentions
        // that the nickname can be changed, and later logins get the short one.
        if (defaults.boolForKey(firstLoginKey(opentype))) {
            LoginFlow::toast("登录成功", 2);
        } else {
            defaults.setBool(true, firstLoginKey(opentype));
            LoginFlow::toast("绑定成功,点击可以修改昵称", 3);
        }
        if (parmeter_) {
            auto store = UserLoginStore::read();
            store[UserLoginStore::kShortTimeName] = username;
            store[UserLoginStore::kUdid] = account.udid();
            store[UserLoginStore::kOpenID] = replyText(*parmeter_, "openid");
            store[UserLoginStore::kOpentype] = replyText(*parmeter_, "opentype");
            store[UserLoginStore::kOpenpic] = replyText(*parmeter_, "pic");
            UserLoginStore::write(store);
            // An empty open id does not replace the one already set.
            if (const auto openId = replyText(*parmeter_, "openid"); !openId.empty()) setQVLoginOpenID(openId);
        }
    }
    // The store and the account hold the new name by now, so the delegate and the side menu come
    // after them.
    tellDelegate(true);
    LoginFlow::reloadSideMenu();
    const auto shell = ApplicationShell::current();
    // The boards are reloaded only if there is a schedule stack, its bottom page is a
    // RootViewController and that page has a forum page; a missing link skips the reload and
    // nothing else.
    if (const auto schedule = shell ? shell->liveScheduleStack() : nullptr) {
        const auto& stack = schedule->viewControllers();
        if (const auto root = stack.empty() ? nullptr : std::dynamic_pointer_cast<RootViewController>(stack.front());
            root && root->forumVC)
            root->forumVC->fetchBBSColumnData();
    }
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
    // Only "change_name" is followed here, after the return to the root. handleBindingUpdateReply
    // passes nullopt because it follows the act itself.
    if (act && *act == "change_name") LoginFlow::followAct(*act);
}

void UserLoginViewController::popEvent() {
    barToHiddenCustom = false;
    const auto navigation = navigationController();
    // Pops only while this page is on top. A caller may already have gone back to the root, and a
    // second pop would then be aimed at a page that is not this one.
    if (navigation && navigation->topViewController().get() == this) navigation->popViewControllerAnimated(true);
}

void UserLoginViewController::tellDelegate(bool loggedIn) const {
    const auto delegate = delegateLogin_.lock();
    if (!delegate) return;
    if (loggedIn) {
        delegate->userNameLoginFinish();
    } else {
        delegate->userNameLoginOut();
    }
}
