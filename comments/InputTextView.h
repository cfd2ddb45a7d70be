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
class Label;
class TextView;
}  // namespace ui

// The comment input bar along the bottom of a page: a voice button, a text view with its
// placeholder and a publish button. It reports the start and end of editing, sends a signed-out
// user who starts editing to the login page, and keeps whether it follows the keyboard.
class InputTextView : public ui::View, public ui::TextViewDelegate {
public:
    static constexpr double kBarHeight = 44;

    static std::shared_ptr<InputTextView> create(const gfx::Rect& frame = {}) { return make<InputTextView>(frame); }
    ~InputTextView() override;
    std::string className() const override { return "InputTextView"; }

    // Told true when editing begins and false when it ends.
    void setEditState(std::function<void(bool editing)> block) { editState_ = std::move(block); }
    const std::function<void(bool)>& editState() const { return editState_; }
    // Starts and stops following the keyboard's show and hide: while it follows, the bar rests on
    // top of a shown keyboard and goes back where it was when the keyboard hides.
    void addNotifition() { followsKeyboard_ = true; }
    void removeNotifition() { followsKeyboard_ = false; }
    bool followsKeyboard() const { return followsKeyboard_; }
    // Follows the keyboard and starts editing.
    void editText();
    // The typed text.
    std::string typedText() const;
    // Animates the bar back to the bottom of its superview, one bar high.
    void resetInputTextFrame(double duration);

    std::shared_ptr<ui::TextView> textView;
    // Shown over the empty text view ("对%@进行回复" while a reply is written).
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
    // Lays out the bar's buttons and text view for its width.
    virtual void buildParts(double width);
    void addTextView(double x, double width);
    void showPlaceholder();

private:
    void observeKeyboard();
    void keyboardWillShow(const fnd::Json& userInfo);
    void keyboardWillHide();

    std::function<void(bool)> editState_;
    bool followsKeyboard_ = false;
    // Where the bar was before it rose with the keyboard.
    std::optional<gfx::Rect> restingFrame_;
};
