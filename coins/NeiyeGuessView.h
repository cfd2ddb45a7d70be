#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/ui/scroll/ScrollView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CoinUserInfo;
class GuessElement;
class GuessItem;
namespace ui {
class Button;
}  // namespace ui

// The guessing state of one page: a header with the user's avatar, name and coins and the
// buttons "我的竞猜" and "竞猜排行" (or, signed out, a full-width login bar), then every topic
// with its options two to a row, its state line and a "竞猜规则" link. It does no networking
// and pushes nothing: taps go to its owner through two blocks, and it redraws itself from what
// it is given.
//
// Built with NoneScroll false (the match page's table header) its frame takes the content's
// height; with NoneScroll true (the guess home) the frame stays and the content size grows.
class NeiyeGuessView : public ui::ScrollView {
public:
    // A chosen open option while signed in: the user line, the option and its topic.
    using PopBlock = std::function<void(const std::shared_ptr<CoinUserInfo>& userInfo,
                                        const std::shared_ptr<GuessItem>& item,
                                        const std::shared_ptr<GuessElement>& element)>;
    // A control by its tag (see the constants).
    using GuessBtnEvent = std::function<void(int tag)>;

    // The login bar (also sent for an option tapped while signed out), the rules link, the
    // user's own bets and the leaderboard.
    static constexpr int kLoginCode = 1;
    static constexpr int kRuleCode = 2;
    static constexpr int kMyGuessCode = 4;
    static constexpr int kBillboardCode = 8;

    static constexpr double kSignedInHeaderHeight = 80;
    static constexpr double kSignedOutHeaderHeight = 50;

    static std::shared_ptr<NeiyeGuessView> create(const gfx::Rect& frame = {}) {
        return make<NeiyeGuessView>(frame);
    }
    ~NeiyeGuessView() override;
    std::string className() const override { return "NeiyeGuessView"; }

    // Keeps the pop block (and the flag); when the reply's "userinfo" is a dictionary and its
    // "guess" an array, replaces the user line and the topics and lays out.
    void creatViewWithDicData(const fnd::Json& data, PopBlock popBlock);
    void creatViewWithDicData(const fnd::Json& data, bool noneScroll, PopBlock popBlock);
    // Applies a bet answer's "data" ("user_gold", "title", "gold", "num", "items") to the
    // balance and to the topic with the id, then lays out again; a null answer is ignored.
    void updateGuessVWithDicData(const fnd::Json& data, const std::string& guessID);
    void updateViews();
    // Hides the header's "竞猜排行" and "我的竞猜".
    void hiddenGuessRankBtn();
    // A control's tap: tells the owner its tag.
    void btnEvent(int tag);
    // An option view's tap (none and none for a closed option).
    void itemTapped(const std::shared_ptr<GuessItem>& item, const std::shared_ptr<GuessElement>& element);

    const GuessBtnEvent& guessBtnEvent() const { return guessBtnEvent_; }
    void setGuessBtnEvent(GuessBtnEvent block) { guessBtnEvent_ = std::move(block); }
    const PopBlock& popBlock() const { return popBlock_; }
    void setPopBlock(PopBlock block) { popBlock_ = std::move(block); }

    const std::shared_ptr<CoinUserInfo>& userInfo() const { return userInfo_; }
    const std::vector<std::shared_ptr<GuessElement>>& elements() const { return elements_; }
    bool noneScroll() const { return noneScroll_; }
    // The header control with the tag, none when it is not shown.
    std::shared_ptr<ui::Button> buttonWithTag(int tag) const;
    // The state line of a topic.
    static std::string stateText(const GuessElement& element);

protected:
    friend class ui::View;
    NeiyeGuessView();

private:
    double buildHeader();
    double buildTopic(ui::View& content, const std::shared_ptr<GuessElement>& element, double y, bool last);
    std::shared_ptr<ui::Button> addTagButton(ui::View& parent, const std::string& title, int tag, const gfx::Rect& frame);

    std::shared_ptr<CoinUserInfo> userInfo_;
    std::vector<std::shared_ptr<GuessElement>> elements_;
    bool noneScroll_ = false;
    GuessBtnEvent guessBtnEvent_;
    PopBlock popBlock_;
};
