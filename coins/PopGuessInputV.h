#pragma once

#include "ui/PopAnimationV.h"

#include <functional>
#include <memory>
#include <string>

class GuessElement;
class GuessItem;
namespace fnd {
struct Notification;
}  // namespace fnd
namespace ui {
class Button;
class Label;
class TextField;
}  // namespace ui

// The stake pop-up of a guess: a title line, a number field with a live hint (the topic's
// limits and the expected win), and "取消" / "投注". An amount from the smallest to the largest
// stake (both included, never 0) is handed to the block as its decimal text and the pop-up
// closes; any other amount shows a toast and keeps it open. The box stays above the keyboard.
class PopGuessInputV : public PopAnimationV {
public:
    using PopBlock = std::function<void(const std::shared_ptr<GuessItem>& item, const std::string& amount)>;

    // Builds the pop-up over `atToView` and shows it; the host view keeps it until dismissed.
    static void popGuessHeadTitle(const std::string& title, const std::shared_ptr<GuessElement>& element,
                                  const std::shared_ptr<GuessItem>& item, const std::shared_ptr<ui::View>& atToView,
                                  PopBlock block);
    ~PopGuessInputV() override;
    std::string className() const override { return "PopGuessInputV"; }

    void creatViews();
    // Refreshes the hint line.
    void valueChange();
    void submitEvent();
    void cancelEvent();
    // Only hides the keyboard; the pop-up stays.
    void tapBackgroundEvent() override;
    void keyboardWillShow(const fnd::Notification& notification);
    void keyboardWillHide(const fnd::Notification& notification);

    // The hint for a field text and the topic's limits and odds.
    static std::string hintText(const std::string& text, const std::string& mingold, const std::string& maxgold,
                                const std::string& odds);
    // The whole coins won by a stake at the odds, in single precision as the hint shows it.
    static int expectedWin(int stake, const std::string& odds);

    int popWidth = 0;
    std::string popTitle;
    std::shared_ptr<GuessElement> popElement;
    std::shared_ptr<GuessItem> popItem;
    PopBlock popBlock;

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::TextField> inputField;
    std::shared_ptr<ui::Label> hintLabel;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::Button> submitButton;

protected:
    friend class ui::View;
    PopGuessInputV() = default;
};
