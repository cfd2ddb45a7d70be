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
}  // namespace ui

// One option of a guess topic, 65 high: a line with its bets, coins and odds, then a grey box
// holding the option's button (red while bets are open, grey otherwise, with a cup on the
// settled answer) and a bar as wide as the option's share of the topic's coins.
class GuessItemView : public ui::View {
public:
    static constexpr double kHeight = 65;

    // Called with the option and its topic when the option is open, with none and none when not.
    using TapBlock = std::function<void(const std::shared_ptr<GuessItem>& item,
                                        const std::shared_ptr<GuessElement>& element)>;

    static std::shared_ptr<GuessItemView> create(const gfx::Rect& frame = {}) { return make<GuessItemView>(frame); }
    std::string className() const override { return "GuessItemView"; }

    // Keeps the three and builds the subviews inside the current width; the height becomes 65.
    void creatGuessItemContentWithItem(const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& element,
                                       TapBlock tapBlock);
    void btnEvent();

    const std::shared_ptr<GuessItem>& item() const { return item_; }
    std::shared_ptr<ui::Label> countLabel;
    std::shared_ptr<ui::Button> optionButton;
    std::shared_ptr<ui::View> shareBar;

protected:
    friend class ui::View;
    GuessItemView() = default;

private:
    std::shared_ptr<GuessItem> item_;
    std::shared_ptr<GuessElement> element_;
    TapBlock tapBlock_;
};
