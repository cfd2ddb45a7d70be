#pragma once

#include "platform/ui/controls/TextFieldDelegate.h"
#include "platform/ui/core/View.h"

#include <memory>

namespace ui {
class Button;
class TextField;
}  // namespace ui

// A one-line feedback bar: a square picture button on the left and a text field.
class QVFeedbackInputTextView : public ui::View, public ui::TextFieldDelegate {
public:
    static std::shared_ptr<QVFeedbackInputTextView> create(const gfx::Rect& frame);

    const std::shared_ptr<ui::Button>& chooseButton() const { return chooseButton_; }
    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }

    bool responds(ui::TextFieldDelegate::Op) const override { return false; }

protected:
    friend class ui::View;
    QVFeedbackInputTextView() = default;
    void initWithFrame(const gfx::Rect& frame) override;

private:

    std::shared_ptr<ui::Button> chooseButton_;
    std::shared_ptr<ui::TextField> textField_;
};
