#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/controls/TextViewDelegate.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class GestureRecognizer;
class Label;
class TextView;
}  // namespace ui

// The comment input bar along the bottom of a page: a voice button, a growing text view with
// its placeholder and a publish button. A signed-out user who starts editing goes to the login
// page; a signed-in one dims the page above the bar and is asked the speaking right, whose
// answer may send the user to the login, phone-binding or nickname screens. The bar follows
// the keyboard while told to and reports the start and end of editing.
class InputTextView : public ui::View, public ui::TextViewDelegate {
public:
    static constexpr double kBarHeight = 44;
    static constexpr double kTallestBar = 110;
    static constexpr long kTextViewTag = 100;
    static constexpr long kDimViewTag = 10086;
    // Controls are 29 points high, 7.5 points below the bar's top.
    static constexpr double kControlTop = 7.5;
    static constexpr double kControlHeight = kBarHeight - 15;

    static std::shared_ptr<InputTextView> create(const gfx::Rect& frame = {}) { return make<InputTextView>(frame); }
    ~InputTextView() override;
    std::string className() const override { return "InputTextView"; }

    // Told true when editing begins and false when it ends.
    void setEditState(std::function<void(bool editing)> block) { editState_ = std::move(block); }
    const std::function<void(bool)>& editState() const { return editState_; }
    // Starts and stops following the keyboard's show and hide: while it follows, the bar rests on
    // top of a shown keyboard and goes back to the bottom, one bar high, when the keyboard hides.
    void addNotifition() { followsKeyboard_ = true; }
    void removeNotifition() { followsKeyboard_ = false; }
    bool followsKeyboard() const { return followsKeyboard_; }
    // Follows the keyboard and starts editing.
    void editText();
    // The typed text.
    std::string typedText() const;
    // Shown over the empty text view ("对%@进行回复" while a reply is written).
    void setPlaceholder(const std::string& text);
    std::string placeholder() const;
    // Animates the bar back to the bottom of its superview, one bar high.
    void resetInputTextFrame(double duration);
    // Ends editing (the action of a tap on the dimmed page).
    void tapAction();

    std::shared_ptr<ui::TextView> textView;
    std::shared_ptr<ui::Label> placeHolderLabel;
    std::shared_ptr<ui::Button> voiceButton;
    std::shared_ptr<ui::Button> publishButton;

    // ---- The text view's delegate ----
    bool responds(Op op) const override;
    bool textViewShouldBeginEditing(ui::TextView& view) override;
    void textViewDidBeginEditing(ui::TextView& view) override;
    void textViewDidEndEditing(ui::TextView& view) override;
    void textViewDidChange(ui::TextView& view) override;

protected:
    InputTextView() = default;
    friend class ui::View;
    void initWithFrame(const gfx::Rect& frame) override;
    // Builds the bar's buttons and text view for its width.
    virtual void buildParts(double width);
    virtual std::string barColorKey() const { return "TABBAR"; }
    // Shows the speaking-right answer's message.
    virtual void showServerInfo(const std::string& info);
    void addTextView(double x, double width);
    // The right button's look: "发送", "发送中" while selected.
    static void styleSendButton(ui::Button& button, double cornerRadius);
    void showPlaceholder();

private:
    void observeKeyboard();
    void keyboardWillShow(const fnd::Json& userInfo);
    void keyboardWillHide(const fnd::Json& userInfo);
    void dimPageBehind();
    void removeDimView();
    void askSpeakingRight();
    // The bar's height for the typed text: 44 to 110 points.
    double heightForText() const;

    std::function<void(bool)> editState_;
    bool followsKeyboard_ = false;
    std::shared_ptr<ui::GestureRecognizer> tapRecognizer_;
};
