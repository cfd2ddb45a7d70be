/*
 * Offers sign-in in one of two layouts, chosen in viewDidLoad(): platform buttons, or a nickname
 * field with a logout button. A platform button hands bindingBlock() to AuthorizeManager, except
 * that QQ without its app opens a web page with this controller as delegate. loginWithUserName()
 * and finishEvent() send their requests through QVAccount and close the screen when the reply's
 * status is "success". The nickname layout fills showName_ and logoutButton_, so code shared by
 * both layouts tests them first.
 */
#include "account/QVLoginViewController.h"

#include "account/AccountSignOut.h"
#include "account/AuthorizeManager.h"
#include "account/LoginBinding.h"
#include "account/LoginFlow.h"
#include "account/LoginViews.h"
#include "account/ReplyText.h"
#include "core/AppConfig.h"
#include "net/QVAccount.h"
#include "platform/kits/Analytics.h"
#include "platform/kits/QQKit.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/TextField.h"
#include "platform/ui/gesture/TapGestureRecognizer.h"
#include "platform/ui/hud/Toast.h"

void QVLoginViewController::viewDidLoad() {
    QVViewController::viewDidLoad();
    if (AppConfig::sharedManager().urlIsM245) {
        buildNicknameMode();
    } else {
        buildPlatformButtons();
    }
}

void QVLoginViewController::buildPlatformButtons() {
    const std::weak_ptr<QVLoginViewController> weak = sharedAs<QVLoginViewController>();
    // The buttons keep 10 points free on each side: a view 320 wide gives them a width of 300 from
    // x 10.
    LoginViews::addPlatformButtons(*view(), 10, view()->bounds().size.width - 20, weak,
                                   [weak](const std::string& platform) {
                                       const auto self = weak.lock();
                                       if (!self) return;
                                       if (platform == "qq") {
                                           self->clickLoginQQAction();
                                       } else if (platform == "sina") {
                                           self->clickLoginWeiboAction();
                                       } else {
                                           // Every name other than "qq" and "sina" ends up here,
                                           // so a new platform needs its own branch above.
                                           self->clickLoginWeixinAction();
                                       }
                                   });
}

void QVLoginViewController::buildNicknameMode() {
    const std::weak_ptr<QVLoginViewController> weak = sharedAs<QVLoginViewController>();
    auto editor = LoginViews::addNicknameEditor(*view(), gfx::Font::systemFont(14), "昵称", gfx::Color::lightGray(),
                                                weak, [weak] {
                                                    if (const auto self = weak.lock()) self->finishEvent();
                                                });
    // The field is kept because finishEvent() reads the name from it and the tap recognizer closes
    // its keyboard.
    showName_ = editor.field;
    showName_->setPlaceholder(std::string("输入一个不一样得昵称就OK了"));
    showName_->setDelegate(sharedAs<ui::TextFieldDelegate>());
    // The logout button is built with the editor's confirm button, so the editor has to exist
    // first.
    logoutButton_ = LoginViews::addLogoutButton(*view(), *editor.confirm, weak, [weak] {
        if (const auto self = weak.lock()) self->btnLoginOut();
    });
}

// Logging out only makes sense for a signed-in account: the button shows exactly then.
void QVLoginViewController::viewWillAppear(bool animated) {
    QVViewController::viewWillAppear(animated);
    // Tested at each appearance, since the account may have changed while another screen was in
    // front.
    if (logoutButton_) logoutButton_->setHidden(!QVAccount::isLogined());
}

// ---- Platform logins ----

void QVLoginViewController::clickLoginQQAction() {
    // The event is recorded before the login starts, so it counts taps and not successful logins.
    kit::Analytics::shared().event("username_qq");
    const std::weak_ptr<QVLoginViewController> weak = sharedAs<QVLoginViewController>();
    if (kit::QQKit::shared().isQQInstalled()) {
        AuthorizeManager::sharedManager().authQQRequestWithBlock(bindingBlock(weak));
        return;
    }
    auto web = ui::ViewController::create<QVAuthQQWebViewController>();
    // The delegate is set before the page is shown, so it is in place for whatever the page
    // reports.
    web->setDelegate(sharedAs<QVAuthQQWebViewDelegate>());
    if (const auto navigation = navigationController()) navigation->pushViewController(web, true);
}

void QVLoginViewController::clickLoginWeiboAction() {
    kit::Analytics::shared().event("username_sina");
    AuthorizeManager::sharedManager().authWeiboRequestWithBlock(
        bindingBlock(std::weak_ptr<QVLoginViewController>(sharedAs<QVLoginViewController>())));
}

void QVLoginViewController::clickLoginWeixinAction() {
    kit::Analytics::shared().event("username_wechat");
    AuthorizeManager::sharedManager().authWeiXinRequestWithBlock(
        bindingBlock(std::weak_ptr<QVLoginViewController>(sharedAs<QVLoginViewController>())));
}

void QVLoginViewController::loginWithUserName(const std::string& userName, const std::string& plantName,
                                              const std::string& openId, const std::string& iconURL,
                                              const std::optional<std::string>& unionid) {
    const std::weak_ptr<QVLoginViewController> weak = sharedAs<QVLoginViewController>();
    QVAccount::sharedInstance()
        .loginWithUserName(userName, plantName, openId, iconURL, unionid)
        .then(
            [weak](const fnd::Json& reply) {
                const auto self = weak.lock();
                // A reply that is not an object ends the attempt without a toast, unlike a
                // readable reply with another status.
                if (!self || !reply.is_object()) return;
                // Only the exact text "success" counts; any other or missing status is treated as
                // a failed login.
                if (replyText(reply, "status") != "success") {
                    LoginFlow::toast("登录失败", ui::Toast::kTextToastDuration);
                    return;
                }
                // The services start before the pop, so they do not depend on this screen still
                // being there.
                LoginFlow::startSignedInServices();
                if (const auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
                LoginFlow::toast("登录成功", ui::Toast::kTextToastDuration);
            },
            [weak](const fnd::Error&) {
                // The failure is announced only while the screen still exists; once the user has
                // left, it passes silently.
                if (weak.lock()) LoginFlow::toast("登录失败", ui::Toast::kTextToastDuration);
            });
}

// ---- Nickname page ----

void QVLoginViewController::finishEvent() {
    if (!showName_) return;
    // The keyboard closes first, even when the name then turns out to be empty.
    showName_->resignFirstResponder();
    const std::string name = showName_->text();
    if (name.empty()) {
        LoginFlow::toast("名称不能为空", ui::Toast::kTextToastDuration);
        return;
    }
    const std::weak_ptr<QVLoginViewController> weak = sharedAs<QVLoginViewController>();
    QVAccount::sharedInstance().createWithUserName(name).then(
        [weak](const fnd::Json& reply) {
            const auto self = weak.lock();
            if (!self) return;
            // The shape is checked before replyText() looks up any field.
            if (!reply.is_object()) {
                LoginFlow::toast("登录失败", ui::Toast::kTextToastDuration);
                return;
            }
            // The service's info text is shown for acceptance and refusal alike; the status then
            // decides only whether the screen closes, so a refused name can be edited and sent
            // again.
            LoginFlow::toast(replyText(reply, "info"), ui::Toast::kTextToastDuration);
            if (replyText(reply, "status") != "success") return;
            if (const auto navigation = self->navigationController()) navigation->popViewControllerAnimated(true);
        },
        [weak](const fnd::Error&) {
            if (weak.lock()) LoginFlow::toast("服务器未响应", ui::Toast::kTextToastDuration);
        });
}

void QVLoginViewController::btnLoginOut() {
    signOutLocally();
    // The screen closes as soon as signOutLocally() returns; no reply is awaited.
    if (const auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

bool QVLoginViewController::responds(ui::TextFieldDelegate::Op op) const {
    using Op = ui::TextFieldDelegate::Op;
    // These three operations match the text field methods implemented below; another one needs its
    // entry here as well.
    return op == Op::DidBeginEditing || op == Op::DidEndEditing || op == Op::ShouldReturn;
}

void QVLoginViewController::textFieldDidBeginEditing(ui::TextField&) {
    // The recognizer is built on the first edit and reused afterwards. It sits on the view only
    // during editing, so taps on the page are left alone at other times.
    if (!tap_) {
        const std::weak_ptr<QVLoginViewController> weak = sharedAs<QVLoginViewController>();
        tap_ = ui::TapGestureRecognizer::create(weak, [weak](ui::GestureRecognizer&) {
            if (const auto self = weak.lock(); self && self->showName_) self->showName_->resignFirstResponder();
        });
    }
    view()->addGestureRecognizer(tap_);
}

void QVLoginViewController::textFieldDidEndEditing(ui::TextField&) {
    // A tap outside the field resigns it, which ends the editing and leads here, so the recognizer
    // takes itself off again.
    if (tap_) view()->removeGestureRecognizer(tap_);
}

bool QVLoginViewController::textFieldShouldReturn(ui::TextField& field) {
    // Return only closes the keyboard; the name is sent by the confirm button.
    field.resignFirstResponder();
    return true;
}
