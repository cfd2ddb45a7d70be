// The guess records: cut-off and enable on the manual clock, option shares and answer flags, the
// user line and the leaderboard value.

#include "coins/CoinUserInfo.h"
#include "coins/GuessElement.h"
#include "coins/GuessRank.h"
#include "coins/UserCenterGuess.h"
#include "platform/foundation/Json.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using Json = fnd::Json;

// The manual clock stands at 2026-12-13 10:00:00 in the device's zone (Asia/Shanghai).
TEST(GuessModelsTest, CutOffAndEnableAreReadOnceFromTheDeadlineAndTheState) {
    // The clock reads exactly 10:00:00, so the first three rows probe the edge: a deadline equal
    // to now is already cut off, one second later is open, one second earlier is cut off. A bare
    // date is accepted, while unreadable text and null count as cut off. The last rows show that
    // the state and the deadline are judged apart: "stop" is neither cut off nor enabled, and
    // "Normal" fails because the state is compared with its case.
    const struct Case {
        const char* status;
        Json deadline;
        bool cutOff;
        bool enable;
    } cases[] = {
        {"normal", "2026-12-13 10:00:00", true, false},
        {"normal", "2026-12-13 10:00:01", false, true},
        {"normal", "2026-12-13 09:59:59", true, false},
        {"normal", "2026-12-14", false, true},
        {"normal", "明天晚上", true, false},
        {"normal", nullptr, true, false},
        {"stop", "2026-12-20 10:00:00", false, false},
        {"Normal", "2026-12-20 10:00:00", false, false},
        {"opened", "2026-12-12 10:00:00", true, false},
    };
    for (const auto& c : cases) {
        const Json topic = {{"id", 7}, {"status", c.status}, {"terminaltime", c.deadline},
                            {"items", Json::array({{{"id", "71"}, {"guess_id", "7"}}})}};
        const auto element = BaseObject::create<GuessElement>(topic);
        EXPECT_EQ(element->elementIsCutOff, c.cutOff) << c.status << c.deadline;
        EXPECT_EQ(element->elementEnable, c.enable) << c.status << c.deadline;
        ASSERT_EQ(element->elementItems.size(), 1u);
        // The option takes over the flag of its topic; it carries no state or deadline of its own.
        EXPECT_EQ(element->elementItems[0]->itemEnable, c.enable) << c.status << c.deadline;
        // The reply gives the id as the number 7, which the topic keeps as text.
        EXPECT_EQ(element->elementID, "7");
    }
    // Built once: a topic keeps its flags while time passes.
    const auto open = BaseObject::create<GuessElement>(Json{{"status", "normal"}, {"terminaltime", "2026-12-13 10:00:05"}});
    // Moves the clock to 10:00:10, five seconds past the deadline. The flag still holds because it
    // was worked out in create and is not asked of the clock again.
    qvtest::advance(10);
    EXPECT_TRUE(open->elementEnable);
}

TEST(GuessModelsTest, SharesAreTheOptionsPartOfTheTotalInSinglePrecision) {
    // The share is the option's gold divided by the topic's gold, so 100 of 400 gives 0.25. A
    // total that is zero, missing or not a number gives 0 instead of a division by zero, and an
    // option without gold gives 0 as well. Text and numbers are read alike.
    const struct Case {
        Json total;
        Json optionGold;
        float share;
    } cases[] = {
        {"400", "100", 0.25f}, {"3", "1", 1.0f / 3.0f}, {"0", "100", 0},   {nullptr, "100", 0},
        {"abc", "100", 0},     {400, 100, 0.25f},       {"400", nullptr, 0},
    };
    for (const auto& c : cases) {
        Json topic = {{"status", "normal"}, {"items", Json::array({{{"id", "1"}, {"gold", c.optionGold}}})}};
        // A null total leaves the key out altogether, so that row covers a missing field; the
        // option's null gold, in contrast, is sent as null.
        if (!c.total.is_null()) topic["gold"] = c.total;
        const auto element = BaseObject::create<GuessElement>(topic);
        ASSERT_EQ(element->elementItems.size(), 1u) << c.total;
        // EXPECT_EQ compares exactly, without a tolerance, so a third must come out as the same
        // float as 1.0f / 3.0f.
        EXPECT_EQ(element->elementItems[0]->itemPercent, c.share) << c.total << " " << c.optionGold;
    }
}

TEST(GuessModelsTest, TheAnswerFlagAndTheOptionsOfAReply) {
    const Json items = Json::array({{{"id", "11"}, {"optName", "主队胜"}, {"odds", 1.85}, {"optNum", 4}},
                                    "not an option",
                                    {{"id", "12"}, {"optName", "客队胜"}}});
    const auto settled = BaseObject::create<GuessElement>(Json{{"answer_id", "12"}, {"items", items}});
    // The text entry in the middle is dropped without leaving a gap, so id 12 sits at index 1.
    ASSERT_EQ(settled->elementItems.size(), 2u);
    EXPECT_FALSE(settled->elementItems[0]->itemIsAnswer);
    EXPECT_TRUE(settled->elementItems[1]->itemIsAnswer);
    EXPECT_EQ(settled->elementItems[0]->itemOdds, "1.85");
    EXPECT_EQ(settled->elementItems[0]->itemOptNum, "4");
    // No answer: no option is marked, also one without an id.
    const auto open = BaseObject::create<GuessElement>(Json{{"items", Json::array({Json::object(), {{"id", "12"}}})}});
    // The first option has no id and the topic has no answer_id. Two absent values must not pass
    // for a match.
    for (const auto& item : open->elementItems) EXPECT_FALSE(item->itemIsAnswer);
    // Items that are not a list give a topic without options.
    EXPECT_TRUE(BaseObject::create<GuessElement>(Json{{"items", "11,12"}})->elementItems.empty());
    // A bet answer's options are built again by the topic, with its flags.
    const auto again = settled->getGuessItemsWithArr(Json::array({{{"id", "12"}, {"gold", "5"}}}), "20");
    // The topic was built without a gold total, so the share of 5 / 20 = 0.25 can only come from
    // the total passed in here. The answer mark still comes from the topic's own answer_id.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0]->itemIsAnswer);
    EXPECT_EQ(again[0]->itemPercent, 0.25f);
}

TEST(GuessModelsTest, TheUserLineIsSignedInByItsName) {
    // Only a name that is not empty signs the user in; the second row has coins and still counts
    // as signed out.
    const struct Case {
        Json line;
        bool signedIn;
        const char* gold;
    } cases[] = {
        {{{"username", "球迷小王"}, {"gold", 1000}}, true, "1000"},
        {{{"username", ""}, {"gold", "5"}}, false, "5"},
        {{{"username", nullptr}}, false, ""},
        {Json::object(), false, ""},
    };
    for (const auto& c : cases) {
        const auto user = BaseObject::create<CoinUserInfo>(c.line);
        EXPECT_EQ(user->infoIsLogin, c.signedIn) << c.line;
        EXPECT_EQ(user->infoGold, c.gold) << c.line;
    }
}

TEST(GuessModelsTest, ALeaderboardRowShowsCoinsOrItsCount) {
    // A filled sum_gold wins over sum and is shown with the dollar sign and its fraction cut off:
    // 1500.7 gives $1500, where rounding would give $1501. Text that is no number becomes $0. When
    // sum_gold is empty or null, sum is shown without a sign.
    const struct Case {
        Json row;
        const char* value;
    } cases[] = {
        {{{"username", "看台老张"}, {"sum_gold", "1500.7"}, {"sum", "3"}}, "$1500"},
        {{{"sum_gold", 1500.7}}, "$1500"},
        {{{"sum_gold", "abc"}}, "$0"},
        {{{"sum_gold", ""}, {"sum", "12"}}, "12"},
        {{{"sum_gold", nullptr}, {"sum", 12}}, "12"},
        {{{"sum_gold", ""}, {"sum", ""}}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BaseObject::create<GuessRank>(c.row)->itemValue, c.value) << c.row;
    // The bare 3 is not a row and is skipped, which is why "b" is found at index 1. The first
    // argument chooses the title, and an unknown kind gets an empty one.
    const auto board = GuessRankUnit::initWithTitle("num", Json::array({{{"username", "a"}}, 3, {{"username", "b"}}}));
    EXPECT_EQ(board->itemTitle, "赢次数排汗榜");
    ASSERT_EQ(board->itemList.size(), 2u);
    EXPECT_EQ(board->itemList[1]->itemUsername, "b");
    EXPECT_EQ(GuessRankUnit::initWithTitle("gold", Json::array())->itemTitle, "赢金币排行榜");
    EXPECT_EQ(GuessRankUnit::initWithTitle("other", Json::array())->itemTitle, "");
}

TEST(GuessModelsTest, ABetKeepsItsFieldsAsText) {
    const auto bet = BaseObject::create<UserCenterGuess>(
        Json{{"id", 70001}, {"guess_title", "谁先进球"}, {"odds", 1.85}, {"bet_credit", 100}, {"status", "checkout"},
             {"real_answer", nullptr}});
    EXPECT_EQ(bet->infoID, "70001");
    EXPECT_EQ(bet->infoOdds, "1.85");
    EXPECT_EQ(bet->infoBetCredit, "100");
    EXPECT_EQ(bet->infoRealanswer, "");
    EXPECT_EQ(bet->infoStatus, "checkout");
}

}  // namespace
