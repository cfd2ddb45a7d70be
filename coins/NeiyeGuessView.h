#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/core/View.h"

#include <functional>
#include <memory>
#include <string>

class GuessElement;
class GuessItem;

// The guess view of a match page: the user line and the guess topics. So far it keeps the data
// it was built from and its two handlers; its rows and the bet refresh come with guessing.
class NeiyeGuessView : public ui::View {
public:
    // A chosen answer: the user line (null when none), the answer and its topic.
    using ClickBlock = std::function<void(const fnd::Json& userInfo, const std::shared_ptr<GuessItem>& item,
                                          const std::shared_ptr<GuessElement>& element)>;
    // A button by its code: 1 login, 2 rules, 4 my guesses, 8 leaderboard.
    using GuessBtnEvent = std::function<void(int code)>;

    static std::shared_ptr<NeiyeGuessView> create(const gfx::Rect& frame = {}) {
        return make<NeiyeGuessView>(frame);
    }
    ~NeiyeGuessView() override;
    std::string className() const override { return "NeiyeGuessView"; }

    void creatViewWithDicData(const fnd::Json& data, ClickBlock clickBlock);
    const fnd::Json& dicData() const { return *data_; }
    const ClickBlock& clickBlock() const { return clickBlock_; }
    void setClickBlock(ClickBlock block) { clickBlock_ = std::move(block); }
    const GuessBtnEvent& guessBtnEvent() const { return guessBtnEvent_; }
    void setGuessBtnEvent(GuessBtnEvent block) { guessBtnEvent_ = std::move(block); }

protected:
    friend class ui::View;
    NeiyeGuessView();

private:
    std::unique_ptr<fnd::Json> data_;
    ClickBlock clickBlock_;
    GuessBtnEvent guessBtnEvent_;
};
