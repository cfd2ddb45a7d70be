// The guess view: layout heights, the state lines, taps signed in and out, and bet answers.

#include "coins/CoinUserInfo.h"
#include "coins/GuessElement.h"
#include "coins/GuessItemView.h"
#include "coins/NeiyeGuessView.h"
#include "core/AppConfig.h"
#include "platform/ui/controls/Button.h"
#include "tests/coins/CoinsTestSupport.h"

namespace {

using coinstest::Json;

// Each test builds one or more views from a reply and then looks at their subviews or at the
// recorded taps. The recorders belong to the fixture, so all views built in one test write into
// the same two lists.
class GuessViewTest : public coinstest::CoinsTest {
protected:
    // A view 320 wide built from the reply; taps are recorded.
    std::shared_ptr<NeiyeGuessView> build(const Json& reply, bool noneScroll = false) {
        auto view = NeiyeGuessView::create({0, 0, 320, 400});
        view->setGuessBtnEvent([this](int tag) { tags.push_back(tag); });
        // With noneScroll false the view's frame grows to fit its content. With true the frame
        // keeps its 320 by 400 and the height goes into contentSize.
        view->creatViewWithDicData(reply, noneScroll,
                                   [this](const std::shared_ptr<CoinUserInfo>& user, const std::shared_ptr<GuessItem>& item,
                                          const std::shared_ptr<GuessElement>& element) {
                                       // A missing user is recorded as an empty name instead of
                                       // being dereferenced.
                                       pops.push_back({user ? user->infoName : "", item, element});
                                   });
        shell->window->addSubview(view);
        return view;
    }
    // The option views of the view's topics, in order.
    static std::vector<std::shared_ptr<GuessItemView>> optionViews(const ui::View& view) {
        // Walks the tree depth first and notes a match before going into its children, so the
        // result follows the order of the subviews. The tests rely on this when they pick options
        // by index.
        std::vector<std::shared_ptr<GuessItemView>> found;
        for (const auto& child : view.subviews()) {
            if (auto option = std::dynamic_pointer_cast<GuessItemView>(child)) found.push_back(option);
            for (auto& inner : optionViews(*child)) found.push_back(inner);
        }
        return found;
    }
    // The height expected for a question on one line: the point size times 1.2, so 10 points would
    // give 12.
    static double line() { return AppConfig::sharedManager().fontNormalSystem().pointSize() * 1.2; }

    // Keeps shared pointers to the very item and topic handed to the callback, so their fields can
    // be checked after the tap.
    struct Pop {
        std::string user;
        std::shared_ptr<GuessItem> item;
        std::shared_ptr<GuessElement> element;
    };
    std::vector<int> tags;
    std::vector<Pop> pops;
};

// Drops options from the end, so the first ones stay. A count at or above the number present
// leaves the topic as it is.
Json withOptions(std::size_t count) {
    Json topic = coinstest::openTopic();
    while (topic["items"].size() > count) topic["items"].erase(topic["items"].size() - 1);
    return topic;
}

TEST_F(GuessViewTest, TheViewTakesTheHeightOfItsHeaderAndTopics) {
    const double question = line();
    // The header takes 80 signed in and 50 signed out. A topic adds 10 + question + 10, then 75
    // for each row of two options, then 30; the list closes with 10, or with 20 when there are no
    // topics. With a question line of 18, one option gives 80 + 143 + 10 = 233, and two such
    // topics give 80 + 286 + 10 = 376. Two options share a row, so the height changes only with
    // the third.
    const struct Case {
        const char* name;
        bool signedIn;
        Json topics;
        double height;
    } cases[] = {
        {"signed in, no topics", true, Json::array(), 80 + 20},
        {"signed out, no topics", false, Json::array(), 50 + 20},
        {"one option", true, Json::array({withOptions(1)}), 80 + 10 + question + 10 + 75 + 30 + 10},
        {"two options", true, Json::array({withOptions(2)}), 80 + 10 + question + 10 + 75 + 30 + 10},
        {"three options", true, Json::array({withOptions(3)}), 80 + 10 + question + 10 + 150 + 30 + 10},
        {"two topics", true, Json::array({withOptions(1), withOptions(1)}),
         80 + 2 * (10 + question + 10 + 75 + 30) + 10},
    };
    for (const auto& c : cases) {
        const auto view = build(coinstest::guessReply(c.signedIn, c.topics));
        EXPECT_DOUBLE_EQ(view->frame().size.height, c.height) << c.name;
        EXPECT_EQ(view->frame().size.width, 320) << c.name;
    }
    // Scrolling by itself: the frame stays, the content grows.
    const auto scrolling = build(coinstest::guessReply(true, Json::array({withOptions(3)})), true);
    EXPECT_EQ(scrolling->frame().size.height, 400);
    EXPECT_DOUBLE_EQ(scrolling->contentSize().height, 80 + 10 + question + 10 + 150 + 30 + 10);
    // The third option starts the second row in the left column.
    const auto options = optionViews(*scrolling);
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0]->frame().origin.x, 10);
    // An option is (310 - 30) / 2 = 140 wide, so the second column starts at 10 + 140 + 10 = 160.
    EXPECT_EQ(options[1]->frame().origin.x, 10 + (310 - 30) / 2.0 + 10);
    EXPECT_EQ(options[2]->frame().origin.x, 10);
    EXPECT_DOUBLE_EQ(options[2]->frame().origin.y, options[0]->frame().origin.y + 75);
    // The bars: the option's share of the topic's 400 coins.
    EXPECT_DOUBLE_EQ(options[0]->shareBar->frame().size.width, 140 * 0.75f);
}

TEST_F(GuessViewTest, AReplyWithoutUserOrTopicsChangesNothing) {
    const auto view = build(coinstest::guessReply(true));
    ASSERT_EQ(view->elements().size(), 2u);
    // In turn: no user, no topics, a user that is text, and a reply that is not an object. The
    // second carries a valid signed-out user, so it would sign the header out if the view took
    // over the user before finding the topics missing.
    for (const Json& reply : {Json{{"guess", Json::array()}}, Json{{"userinfo", coinstest::userLine(false)}},
                              Json{{"userinfo", "x"}, {"guess", Json::array()}}, Json::array()}) {
        view->creatViewWithDicData(reply, nullptr);
        EXPECT_EQ(view->elements().size(), 2u) << reply;
        EXPECT_TRUE(view->userInfo()->infoIsLogin) << reply;
    }
}

TEST_F(GuessViewTest, EachTopicTellsItsState) {
    // The state decides the line, and the deadline matters only for "normal": equal to the clock
    // it is cut off, two days ahead it is shown in full. "opened" and "re_opened" read the same
    // whether the deadline is ahead or past, and an unknown state falls back to the general
    // refusal.
    const struct Case {
        const char* status;
        const char* deadline;
        const char* text;
    } cases[] = {
        {"opened", "2026-12-20 10:00:00", "已开奖"},
        {"re_opened", "2026-12-12 10:00:00", "已开奖"},
        {"normal", "2026-12-13 10:00:00", "已截止未开奖"},
        {"normal", "2026-12-15 10:00:00", "截止时间:2026-12-15 10:00:00"},
        {"drop", "2026-12-15 10:00:00", "流盘"},
        {"stop", "2026-12-15 10:00:00", "已停止投注"},
        {"other", "2026-12-15 10:00:00", "不能投注"},
    };
    for (const auto& c : cases) {
        Json topic = coinstest::openTopic();
        topic["status"] = c.status;
        topic["terminaltime"] = c.deadline;
        const auto view = build(coinstest::guessReply(true, Json::array({topic})));
        EXPECT_TRUE(coinstest::showsText(*view, c.text)) << c.status << c.deadline;
    }
}

TEST_F(GuessViewTest, TheHeaderShowsTheUserOrTheLoginBar) {
    const auto signedIn = build(coinstest::guessReply(true));
    for (const char* text : {"球迷小王", "1000"}) EXPECT_TRUE(coinstest::showsText(*signedIn, text)) << text;
    // Asserted, since the next lines dereference the button.
    ASSERT_TRUE(signedIn->buttonWithTag(NeiyeGuessView::kBillboardCode));
    EXPECT_EQ(signedIn->buttonWithTag(NeiyeGuessView::kBillboardCode)->currentTitle(), "竞猜排行");
    EXPECT_EQ(signedIn->buttonWithTag(NeiyeGuessView::kMyGuessCode)->currentTitle(), "我的竞猜");
    // The two forms of the header have different buttons; asking for the tag of the other form
    // gives null.
    EXPECT_FALSE(signedIn->buttonWithTag(NeiyeGuessView::kLoginCode));
    signedIn->hiddenGuessRankBtn();
    EXPECT_TRUE(signedIn->buttonWithTag(NeiyeGuessView::kBillboardCode)->isHidden());
    EXPECT_TRUE(signedIn->buttonWithTag(NeiyeGuessView::kMyGuessCode)->isHidden());
    // Hiding does not detach the button's event: this tap still reports its tag, which is the
    // first entry in the list checked at the end of the test.
    accounttest::tap(signedIn->buttonWithTag(NeiyeGuessView::kMyGuessCode));

    const auto signedOut = build(coinstest::guessReply(false));
    const auto login = signedOut->buttonWithTag(NeiyeGuessView::kLoginCode);
    ASSERT_TRUE(login);
    EXPECT_EQ(login->currentTitle(), "未使用QQ或者微博登录不能竞猜");
    EXPECT_EQ(login->frame(), (gfx::Rect{0, 0, 320, 30}));
    EXPECT_FALSE(signedOut->buttonWithTag(NeiyeGuessView::kBillboardCode));
    accounttest::tap(login);
    // One entry from each view, in the order of the taps.
    EXPECT_EQ(tags, (std::vector<int>{NeiyeGuessView::kMyGuessCode, NeiyeGuessView::kLoginCode}));
}

TEST_F(GuessViewTest, TappingAnOptionBetsAsksForLoginOrRefuses) {
    // Signing in is checked before the state of the topic: signed out, even a closed topic asks
    // for login and shows no toast. Signed in, an open topic calls the pop callback and a closed
    // one only shows the refusal.
    const struct Case {
        const char* name;
        bool signedIn;
        std::size_t option;  // 0-2 open topic, 3-4 settled topic
        std::size_t pops;
        std::vector<int> tags;
        const char* toast;
    } cases[] = {
        {"signed in, open", true, 1, 1, {}, ""},
        {"signed in, closed", true, 4, 0, {}, "不能竞猜了"},
        {"signed out, open", false, 0, 0, {NeiyeGuessView::kLoginCode}, ""},
        {"signed out, closed", false, 3, 0, {NeiyeGuessView::kLoginCode}, ""},
    };
    for (const auto& c : cases) {
        tags.clear();
        pops.clear();
        const auto view = build(coinstest::guessReply(c.signedIn));
        const auto options = optionViews(*view);
        // Three options of the open topic and two of the settled one; the indices in the table
        // rest on this.
        ASSERT_EQ(options.size(), 5u) << c.name;
        accounttest::tap(options[c.option]->optionButton);
        EXPECT_EQ(pops.size(), c.pops) << c.name;
        EXPECT_EQ(tags, c.tags) << c.name;
        EXPECT_EQ(toast(), c.toast) << c.name;
        // Gives the toast time to go away. The refusal of the second case would otherwise still be
        // there when the third expects none.
        qvtest::advance(5);
    }
    tags.clear();
    pops.clear();
    const auto view = build(coinstest::guessReply(true));
    accounttest::tap(optionViews(*view)[2]->optionButton);
    ASSERT_EQ(pops.size(), 1u);
    EXPECT_EQ(pops[0].user, "球迷小王");
    EXPECT_EQ(pops[0].item->itemOptName, "客队胜");
    EXPECT_EQ(pops[0].element->elementID, "9001");
    // The settled answer wears the cup; the rules link reports its tag.
    EXPECT_FALSE(optionViews(*view)[4]->optionButton->imageForState(ui::ControlStates::Normal).isNull());
    // The link is searched by its title among the children of the view's last subview. If it is
    // not found, nothing is tapped and the check of the tags below fails on an empty list.
    for (const auto& child : view->subviews()[view->subviews().size() - 1]->subviews()) {
        const auto button = std::dynamic_pointer_cast<ui::Button>(child);
        if (button && button->currentTitle() == "竞猜规则") {
            accounttest::tap(button);
            break;
        }
    }
    EXPECT_EQ(tags, (std::vector<int>{NeiyeGuessView::kRuleCode}));
}

TEST_F(GuessViewTest, ABetAnswerUpdatesTheBalanceAndItsTopic) {
    const auto view = build(coinstest::guessReply(true));
    // The gold of 500 is the topic's new total and user_gold the user's new balance. The single
    // option holds 400 of the 500, which gives the share of 0.8 expected below.
    const Json answer = {{"user_gold", 900},
                         {"title", "今晚焦点战谁能取胜？(更新)"},
                         {"gold", "500"},
                         {"num", 8},
                         {"items", Json::array({{{"id", "90011"}, {"guess_id", "9001"}, {"optName", "主队胜"},
                                                 {"odds", "1.85"}, {"gold", "400"}, {"optNum", "5"}}})}};
    // The id picks the topic that takes the answer's title, numbers and options; the balance
    // applies to the whole view.
    view->updateGuessVWithDicData(answer, "9001");
    EXPECT_EQ(view->userInfo()->infoGold, "900");
    const auto& topic = view->elements()[0];
    EXPECT_EQ(topic->elementTitle, "今晚焦点战谁能取胜？(更新)");
    EXPECT_EQ(topic->elementNum, "8");
    // The options are replaced, not merged: the topic had three before the answer.
    ASSERT_EQ(topic->elementItems.size(), 1u);
    EXPECT_EQ(topic->elementItems[0]->itemPercent, 0.8f);
    // The answer names neither a state nor a deadline, so the new option can only be enabled
    // through the flag the topic has kept.
    EXPECT_TRUE(topic->elementItems[0]->itemEnable);
    EXPECT_TRUE(topic->elementEnable);
    EXPECT_TRUE(coinstest::showsText(*view, "900"));
    EXPECT_TRUE(coinstest::showsText(*view, "5次 400$ 赔率 1.85"));
    // The settled topic keeps its state; an unknown id still redraws the balance.
    EXPECT_FALSE(view->elements()[1]->elementEnable);
    // No topic has this id, so only the balance changes, and the first topic keeps the one option
    // from the earlier answer.
    view->updateGuessVWithDicData({{"user_gold", "850"}}, "nope");
    EXPECT_TRUE(coinstest::showsText(*view, "850"));
    EXPECT_EQ(view->elements()[0]->elementItems.size(), 1u);
    // A missing answer and the data of a refusal change nothing.
    for (const Json& refused : {Json(), Json(""), Json::array()}) {
        // Null, empty text and an empty array are not objects, so they are ignored as a whole. The
        // balance stays at 850 instead of becoming empty, and the topic that does match the id
        // keeps its title and option.
        view->updateGuessVWithDicData(refused, "9001");
        EXPECT_EQ(view->userInfo()->infoGold, "850") << refused.dump();
        EXPECT_EQ(view->elements()[0]->elementTitle, "今晚焦点战谁能取胜？(更新)") << refused.dump();
        EXPECT_EQ(view->elements()[0]->elementItems.size(), 1u) << refused.dump();
        EXPECT_TRUE(coinstest::showsText(*view, "850")) << refused.dump();
    }
}

}  // namespace
