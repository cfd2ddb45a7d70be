#pragma once

#include "platform/ui/controls/TextFieldDelegate.h"
#include "ui/QVViewController.h"

#include <memory>
#include <optional>

namespace fnd {
class Timer;
}
namespace ui {
class Button;
class TextField;
}  // namespace ui

// The page on which a signed-in user binds a mobile phone number to the site account, titled
// "手机验证": the number, a code sent by SMS on request (then a 60-second wait before the next
// request), the code, and "完成". A binding the user centre accepts is stored in the account,
// which announces it, and the page closes.
class QVPhoneValidViewController : public QVViewController, public ui::TextFieldDelegate {
public:
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    const std::shared_ptr<ui::TextField>& phoneTextField();
    const std::shared_ptr<ui::View>& phoneTextLinkView();
    const std::shared_ptr<ui::TextField>& validNumberTextField();
    const std::shared_ptr<ui::View>& validNumberLinkView();
    const std::shared_ptr<ui::Button>& fetchValidNumberButton();
    const std::shared_ptr<ui::Button>& doneButton();
    std::shared_ptr<fnd::Timer> timer() const { return timer_.lock(); }

    void clickValidateAction(ui::Button& sender);
    void clickDoneAction(ui::Button& sender);
    void validPhone();
    void bindPhone();
    void countdown();

    bool responds(ui::TextFieldDelegate::Op op) const override;
    // Decided by where the edit starts and what it removes, not by the resulting length.
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& field, gfx::TextRange range,
                                                                 const std::string& string) override;

    static constexpr int kCountdownSeconds = 60;

protected:
    QVPhoneValidViewController() = default;
    friend class ui::ViewController;

private:
    void setFetchActive(bool active);
    void setDoneActive(bool active);

    std::shared_ptr<ui::TextField> phoneTextField_;
    std::shared_ptr<ui::View> phoneTextLinkView_;
    std::shared_ptr<ui::TextField> validNumberTextField_;
    std::shared_ptr<ui::View> validNumberLinkView_;
    std::shared_ptr<ui::Button> fetchValidNumberButton_;
    std::shared_ptr<ui::Button> doneButton_;
    std::weak_ptr<fnd::Timer> timer_;
    // The number the last code was sent to: the number a binding with that code binds.
    std::optional<std::string> codePhone_;
};
