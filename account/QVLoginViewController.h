#pragma once

#include "account/QVAuthQQWebViewController.h"
#include "platform/ui/controls/TextFieldDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class TapGestureRecognizer;
class TextField;
}  // namespace ui

// A second, simpler login page (nothing opens it): the platform buttons, or in the
// alternative-host mode a nickname page whose logout button shows while signed in. It keeps no
// login state of its own and ignores the user centre's follow-up acts.
class QVLoginViewController : public QVViewController, public ui::TextFieldDelegate, public QVAuthQQWebViewDelegate {
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void clickLoginQQAction();
    void clickLoginWeiboAction();
    void clickLoginWeixinAction();
    void loginWithUserName(const std::string& userName, const std::string& plantName, const std::string& openId,
                           const std::string& iconURL, const std::optional<std::string>& unionid);
    void finishEvent();
    void btnLoginOut();
    void authorizationWithWebViewValue(ui::WebView&, const fnd::Json&) override {}

    const std::shared_ptr<ui::TextField>& showName() const { return showName_; }
    const std::shared_ptr<ui::Button>& logoutButton() const { return logoutButton_; }

    bool responds(ui::TextFieldDelegate::Op op) const override;
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

protected:
    QVLoginViewController() = default;
    friend class ui::ViewController;

private:
    void buildNicknameMode();
    void buildPlatformButtons();

    std::shared_ptr<ui::TextField> showName_;
    std::shared_ptr<ui::Button> logoutButton_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
};
