#include "account/UserLoginViewController.h"

#include "account/AuthQQWebview.h"
#include "account/AuthorizeManager.h"
#include "account/LoginFlow.h"
#include "account/QVLoginOpenID.h"
#include "account/ReplyText.h"
#include "account/UserLoginStore.h"
#include "app/AppDelegate.h"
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

constexpr double kPlatformButtonWidth = 300;
constexpr double kPlatformButtonHeight = 57;
constexpr double kPlatformButtonGap = 30;

std::string firstLoginKey(const std::string& platform) { return "otherWayLogin" + platform; }

std::shared_ptr<ui::Button> whiteButton(const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setBackgroundColor(gfx::Color::white());
    button->setTitle(title, ui::ControlStates::Normal);
    button->setTitleColor(gfx::Color::black(), ui::ControlStates::Normal);
    return button;
}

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
    for (const auto& subview : std::vector<std::shared_ptr<ui::View>>(view()->subviews())) subview->removeFromSuperview();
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
    const double width = view()->bounds().size.width;
    showName_ = ui::TextField::create({0, 20, width, 40});
    showName_->setBackgroundColor(gfx::Color::white());
    showName_->setFont(AppConfig::fontCustomWithSize(14));
    showName_->setPlaceholder(placeholder);
    showName_->setText(text);
    showName_->setDelegate(sharedAs<ui::TextFieldDelegate>());
    auto caption = ui::Label::create(gfx::Rect{0, 0, 80, 40});
    caption->setText("昵称:");
    caption->setTextAlignment(gfx::TextAlignment::Center);
    caption->setTextColor(gfx::Color::rgb255(205, 205, 205));
    showName_->setLeftView(caption);
    showName_->setLeftViewMode(ui::TextFieldViewMode::Always);
    view()->addSubview(showName_);

    auto confirm = whiteButton("确 定", {0, 80, width, 40});
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    confirm->addTarget(weak, [weak] {
        if (const auto self = weak.lock()) self->finishEvent();
    }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(confirm);
    confirmButton_ = confirm;

    auto limit = ui::Label::create(gfx::Rect{10, 120, width - 20, 30});
    limit->setText("限制字符4-12之间");
    limit->setFont(gfx::Font::systemFont(16));
    limit->setTextColor(gfx::Color::rgb255(200, 200, 200));
    limit->setTextAlignment(gfx::TextAlignment::Right);
    limit->setBackgroundColor(gfx::Color::clear());
    view()->addSubview(limit);
}

void UserLoginViewController::buildLogoutButton() {
    const auto confirm = confirmButton_->frame();
    auto logout = whiteButton("退 出 绑 定", {0, confirm.origin.y + confirm.size.height + 80, view()->bounds().size.width, 44});
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    logout->addTarget(weak, [weak] {
        if (const auto self = weak.lock()) self->btnLoginOut();
    }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(logout);
}

void UserLoginViewController::buildPlatformButtons() {
    struct PlatformButton {
        const char* image;
        void (UserLoginViewController::*action)();
    };
    std::vector<PlatformButton> buttons = {{"login_qq", &UserLoginViewController::QQLoginEvent},
                                           {"login_sina", &UserLoginViewController::WeiboLoginEvent}};
    if (kit::WeChatKit::shared().isWXAppInstalled())
        buttons.push_back({"login_weixin", &UserLoginViewController::weixinLoginEvent});
    const double left = (view()->bounds().size.width - kPlatformButtonWidth) / 2;
    double top = kPlatformButtonGap;
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    for (const auto& entry : buttons) {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->setFrame({left, top, kPlatformButtonWidth, kPlatformButtonHeight});
        button->setImage(gfx::ImageLibrary::shared().imageNamed(entry.image), ui::ControlStates::Normal);
        const auto action = entry.action;
        button->addTarget(weak, [weak, action] {
            if (const auto self = weak.lock()) ((*self).*action)();
        }, ui::ControlEvent::TouchUpInside);
        view()->addSubview(button);
        top += kPlatformButtonHeight + kPlatformButtonGap;
    }
}

// ---- Platform logins ----

namespace {

AuthorizeManager::FinishBlock bindingBlock(const std::weak_ptr<UserLoginViewController>& weak) {
    return [weak](const authUserInfo& info) {
        if (const auto self = weak.lock())
            self->loginWithUserName(info.infoUsername, info.infoPlantname, info.infoUid, info.infoUsericon,
                                    info.infoUnionid);
    };
}

}  // namespace

void UserLoginViewController::QQLoginEvent() {
    kit::Analytics::shared().event("username_qq");
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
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
    AuthorizeManager::sharedManager().authWeiboRequestWithBlock(bindingBlock(sharedAs<UserLoginViewController>()));
}

void UserLoginViewController::weixinLoginEvent() {
    kit::Analytics::shared().event("username_weixin");
    AuthorizeManager::sharedManager().authWeiXinRequestWithBlock(bindingBlock(sharedAs<UserLoginViewController>()));
}

void UserLoginViewController::loginWithUserName(const std::string& userName, const std::string& plantName,
                                                const std::string& openId, const std::string& iconURL,
                                                const std::optional<std::string>& unionid) {
    const std::weak_ptr<UserLoginViewController> weak = sharedAs<UserLoginViewController>();
    QVAccount::sharedInstance().loginWithUserName(userName, plantName, openId, iconURL, unionid).then(
        [weak](const fnd::Json& reply) {
            if (const auto self = weak.lock()) self->handleBindingReply(reply);
        },
        [weak](const fnd::Error&) {
            if (weak.lock()) LoginFlow::toast("登录失败", ui::Toast::kTextToastDuration);
        });
}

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
            if (const auto openId = replyText(*parmeter_, "openid"); !openId.empty()) setQVLoginOpenID(openId);
        }
    }
    tellDelegate(true);
    LoginFlow::reloadSideMenu();
    if (const auto shell = AppDelegate::shareAppDelegate(); shell && shell->navSaishiController) {
        const auto& stack = shell->navSaishiController->viewControllers();
        if (const auto root = stack.empty() ? nullptr : std::dynamic_pointer_cast<RootViewController>(stack.front());
            root && root->forumVC)
            root->forumVC->fetchBBSColumnData();
    }
    if (const auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
    if (act && *act == "change_name") LoginFlow::followAct(*act);
}

void UserLoginViewController::popEvent() {
    barToHiddenCustom = false;
    const auto navigation = navigationController();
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
