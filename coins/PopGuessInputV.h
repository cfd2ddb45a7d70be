#pragma once

#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

class GuessElement;
class GuessItem;
namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

// The stake pop-up of a guess: a title, a number field, a hint with the question's limits and a
// submit button over a dimmed cover. Submitting accepts a whole number of coins from the
// question's smallest to its largest stake, hands the answer and the entered text to the
// completion and closes; anything else shows a toast and keeps the pop-up open.
class PopGuessInputV : public ui::View {
public:
    using Completion = std::function<void(const std::shared_ptr<GuessItem>& item, const std::string& credit)>;

    // Shows the pop-up over `atView` and returns it.
    static std::shared_ptr<PopGuessInputV> popGuessHeadTitle(const std::string& title,
                                                             const std::shared_ptr<GuessElement>& element,
                                                             const std::shared_ptr<GuessItem>& item,
                                                             const std::shared_ptr<ui::View>& atView,
                                                             Completion completion);
    std::string className() const override { return "PopGuessInputV"; }

    // Checks the entered stake; on success calls the completion and closes.
    void submit();
    void close();

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::TextField> numberField;
    std::shared_ptr<ui::Label> hintLabel;
    std::shared_ptr<ui::Button> submitButton;
    std::shared_ptr<ui::Button> cancelButton;

protected:
    friend class ui::View;
    PopGuessInputV() = default;

private:
    void build(const std::string& title);

    std::shared_ptr<GuessElement> element_;
    std::shared_ptr<GuessItem> item_;
    Completion completion_;
};
