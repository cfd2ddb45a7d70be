#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class TextField;
}  // namespace ui

// The card in which the user types a nickname, over the whole key window. A confirmed name is
// 4 to 24 bytes long in GB 18030 (2 to 12 Chinese characters, 4 to 24 Latin letters); anything
// else is refused with a toast and the card stays. The card never sends the name: its caller
// does. Two modes: "取消" and "确定" (result and a cancelled flag), or a single "确定" (result
// only), for a new user who must choose a name.
class QVUserNameInputPopView : public ui::View {
public:
    using CompletionHandler = std::function<void(const std::string& name, bool cancelled)>;
    using SingleOkHandler = std::function<void(const std::string& name)>;

    static constexpr double kFadeDuration = 0.45;
    static constexpr std::size_t kShortestName = 4;
    static constexpr std::size_t kLongestName = 24;
    static constexpr const char* kDefaultText = "编辑用户名";

    // Each adds a new pop-up to the key window and fades it in.
    static std::shared_ptr<QVUserNameInputPopView> showWithCompletionHandler(CompletionHandler handler);
    static std::shared_ptr<QVUserNameInputPopView> showWithAlertText(const std::string& text, CompletionHandler handler);
    static std::shared_ptr<QVUserNameInputPopView> showWithAlertText(const std::string& text,
                                                                     const std::string& cancelButtonTitle,
                                                                     const std::string& otherButtonTitle,
                                                                     CompletionHandler handler);
    static std::shared_ptr<QVUserNameInputPopView> showSingleOkButtonWithCompletionHandler(SingleOkHandler handler);
    static std::shared_ptr<QVUserNameInputPopView> showSingleOkButtonWithAlertText(const std::string& text,
                                                                                   SingleOkHandler handler);

    static std::shared_ptr<QVUserNameInputPopView> initWithSingleOkButton(bool singleOk);
    ~QVUserNameInputPopView() override;

    void dismiss();
    void clickOthersButtonAction();
    void clickCancelButtonAction();
    void clickOkButtonAction();
    void useCurrentUserNameAction();

    // The refusal toast of a name ("" when it is accepted).
    static std::string refusalOfName(const std::string& name);

    bool isSingleOkAction() const { return isSingleOkAction_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::ImageView>& userAvatarView() const { return userAvatarView_; }
    const std::shared_ptr<ui::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::View>& inputBackgroundView() const { return inputBackgroundView_; }
    const std::shared_ptr<ui::TextField>& inputTextView() const { return inputTextView_; }
    const std::shared_ptr<ui::Button>& currentNameBtn() const { return currentNameBtn_; }
    const std::shared_ptr<ui::View>& linkHorView() const { return linkHorView_; }
    const std::shared_ptr<ui::View>& linkVerView() const { return linkVerView_; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<ui::Button>& othersButton() const { return othersButton_; }
    CompletionHandler completionHandler;
    SingleOkHandler completionSingleOkHandler;

    void layoutSubviews() override;

protected:
    friend class ui::View;
    QVUserNameInputPopView() = default;

private:
    static std::shared_ptr<QVUserNameInputPopView> showOnKeyWindow(bool singleOk, const std::string& text);
    void build();
    void keyboardWillShow(const fnd::Json& userInfo);
    void keyboardWillHide();
    // Applies the name rule; true when the name may go to the caller.
    bool acceptsName(const std::string& name) const;

    bool isSingleOkAction_ = false;
    double keyboardInset_ = 0;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::ImageView> userAvatarView_;
    std::shared_ptr<ui::Label> contentLabel_;
    std::shared_ptr<ui::View> inputBackgroundView_;
    std::shared_ptr<ui::TextField> inputTextView_;
    std::shared_ptr<ui::Button> currentNameBtn_;
    std::shared_ptr<ui::View> linkHorView_;
    std::shared_ptr<ui::View> linkVerView_;
    std::shared_ptr<ui::Button> cancelButton_;
    std::shared_ptr<ui::Button> othersButton_;
};
