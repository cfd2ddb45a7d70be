#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class TextView;
}  // namespace ui

// The comment input bar along the bottom of a page: a voice button, a text view with its
// placeholder and a publish button. So far it lays out its parts and keeps whether it follows
// the keyboard; the keyboard moves, the voice input and the sending come with the comment page.
class InputTextView : public ui::View {
public:
    static constexpr double kBarHeight = 44;

    static std::shared_ptr<InputTextView> create(const gfx::Rect& frame = {}) { return make<InputTextView>(frame); }
    std::string className() const override { return "InputTextView"; }

    // Told true when editing begins and false when it ends.
    void setEditState(std::function<void(bool editing)> block) { editState_ = std::move(block); }
    const std::function<void(bool)>& editState() const { return editState_; }
    // Starts and stops following the keyboard's show and hide.
    void addNotifition() { followsKeyboard_ = true; }
    void removeNotifition() { followsKeyboard_ = false; }
    bool followsKeyboard() const { return followsKeyboard_; }
    // The typed text.
    std::string editText() const;
    // Animates the bar back to the bottom of its superview, one bar high.
    void resetInputTextFrame(double duration);

    std::shared_ptr<ui::TextView> textView;
    // Shown over the empty text view ("对%@进行回复" while a reply is written).
    std::shared_ptr<ui::Label> placeHolderLabel;
    std::shared_ptr<ui::Button> voiceButton;
    std::shared_ptr<ui::Button> publishButton;

protected:
    InputTextView() = default;
    friend class ui::View;
    void initWithFrame(const gfx::Rect& frame) override;

private:
    std::function<void(bool)> editState_;
    bool followsKeyboard_ = false;
};
