#pragma once

#include "account/AuthQQDelegate.h"
#include "platform/foundation/Json.h"
#include "platform/ui/controls/TextFieldDelegate.h"
#include "ui/SettingBaseViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class TapGestureRecognizer;
class TextField;
}  // namespace ui

// The login page pushed where an action needs a signed-in user. Signed out it offers the QQ,
// Weibo and (with the WeChat app) WeChat logins, bound to a site account on the user centre;
// in the alternative-host mode, and while signed in, it is a nickname editor, with a logout
// button while signed in. In the normal mode a signed-in user never stays on it.
class UserLoginViewController : public SettingBaseViewController, public ui::TextFieldDelegate, public AuthQQDelegate {
public:
    void viewDidLoad() override;

    void setBarExit(bool exit) { barExit = exit; }
    void setBarToHiddenCustom(bool hidden) { barToHiddenCustom = hidden; }
    void setDelegateLogin(std::weak_ptr<UserNameChangeDelegate> delegate) { delegateLogin_ = std::move(delegate); }

    // Rebuilds the page for the current state.
    void updateContentV();

    // ---- Platform logins ----
    void QQLoginEvent();
    void WeiboLoginEvent();
    void weixinLoginEvent();
    void loginWithUserName(const std::string& userName, const std::string& plantName, const std::string& openId,
                           const std::string& iconURL, const std::optional<std::string>& unionid);
    void authQQdelegateWith(const std::string& username, const std::string& usericon, const std::string& openid,
                            const std::optional<std::string>& act) override;
    // After the QQ web login and after an accepted nickname update: the store, the toasts, the
    // side menu, the forum boards and back to the root.
    void requestUserInfoSuccessEventWithUsername(const std::string& username, bool isUpdateName,
                                                 const std::string& opentype, const std::optional<std::string>& act);
    // Leaves the page (when it is on top of its stack).
    void popEvent();

    // ---- Nickname and logout ----
    void finishEvent();
    void nicknameRequest();
    void otherWayUserRequest();
    void backAction();
    void btnLoginOut();
    void loginOutFinishEvent();
    void tapAction();
    void addTapAction();
    void removeTapAction();

    const std::shared_ptr<ui::TextField>& showName() const { return showName_; }
    const std::optional<fnd::Json>& parmeter() const { return parmeter_; }

    // ---- Text field ----
    using SettingBaseViewController::responds;
    bool responds(ui::TextFieldDelegate::Op op) const override;
    void textFieldDidBeginEditing(ui::TextField&) override { addTapAction(); }
    void textFieldDidEndEditing(ui::TextField&) override { removeTapAction(); }
    bool textFieldShouldReturn(ui::TextField& field) override;

    void cancelDidPress() override { backAction(); }

protected:
    UserLoginViewController() = default;
    friend class ui::ViewController;

private:
    void buildNicknameEditor(const std::string& placeholder, const std::string& text);
    void buildLogoutButton();
    void buildPlatformButtons();
    void handleBindingReply(const fnd::Json& reply);
    void handleBindingUpdateReply(const std::optional<fnd::Json>& data, const std::string& opentype, bool isUpdate);
    void handleNicknameReply(const std::optional<fnd::Json>& data);
    void tellDelegate(bool loggedIn) const;

    std::shared_ptr<ui::TextField> showName_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::optional<fnd::Json> parmeter_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::weak_ptr<UserNameChangeDelegate> delegateLogin_;
};
