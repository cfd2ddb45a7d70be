#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GuessElement;
class GuessItem;
namespace ui {
class Button;
}  // namespace ui

// The guess view of a match page: the user line (name and coins with "我的竞猜" and "竞猜排行",
// or a login button), a rules button and the guess topics with one button per answer. A tapped
// answer goes to the click block, a tapped button to the button event by its code.
class NeiyeGuessView : public ui::View {
public:
    // A chosen answer: the user line (null when none), the answer and its topic.
    using ClickBlock = std::function<void(const fnd::Json& userInfo, const std::shared_ptr<GuessItem>& item,
                                          const std::shared_ptr<GuessElement>& element)>;
    // A button by its code: 1 login, 2 rules, 4 my guesses, 8 leaderboard.
    using GuessBtnEvent = std::function<void(int code)>;
    // Told the current user line when the stake pop-up is wanted.
    using PopBlock = std::function<void(const fnd::Json& userInfo)>;

    static constexpr int kLoginCode = 1;
    static constexpr int kRuleCode = 2;
    static constexpr int kMyGuessCode = 4;
    static constexpr int kBillboardCode = 8;

    static std::shared_ptr<NeiyeGuessView> create(const gfx::Rect& frame = {}) {
        return make<NeiyeGuessView>(frame);
    }
    ~NeiyeGuessView() override;
    std::string className() const override { return "NeiyeGuessView"; }

    // Builds the user line and the topics from the guess answer's "data" ("userinfo", "guess").
    void creatViewWithDicData(const fnd::Json& data, ClickBlock clickBlock);
    // Refreshes one topic and the user's coins from a bet answer's "data" ("user_gold", "title",
    // "gold", "num", "items").
    void updateGuessVWithDicData(const fnd::Json& data, const std::string& guessID);
    const fnd::Json& dicData() const { return *data_; }
    const ClickBlock& clickBlock() const { return clickBlock_; }
    void setClickBlock(ClickBlock block) { clickBlock_ = std::move(block); }
    const GuessBtnEvent& guessBtnEvent() const { return guessBtnEvent_; }
    void setGuessBtnEvent(GuessBtnEvent block) { guessBtnEvent_ = std::move(block); }
    void setPopBlock(PopBlock block) { popBlock_ = std::move(block); }

    // The topics as built, and the buttons by code.
    const std::vector<std::shared_ptr<GuessElement>>& elements() const { return elements_; }
    std::shared_ptr<ui::Button> buttonWithCode(int code) const;
    // Runs a button's event; answers an answer's tap.
    void buttonTapped(int code);
    void answerTapped(const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& element);

protected:
    friend class ui::View;
    NeiyeGuessView();

private:
    void rebuild();
    double buildUserLine();
    std::shared_ptr<ui::Button> addCodeButton(const std::string& title, int code, const gfx::Rect& frame);

    std::unique_ptr<fnd::Json> data_;
    std::vector<std::shared_ptr<GuessElement>> elements_;
    ClickBlock clickBlock_;
    GuessBtnEvent guessBtnEvent_;
    PopBlock popBlock_;
};
