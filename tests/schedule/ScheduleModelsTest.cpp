/*
 * Checks what the schedule records read from JSON and what they work out from it: equality,
 * titles, link kinds, match state and row heights. Match entries are built by entryOf and then
 * queried directly, with no server involved. Three things outside the records affect the results:
 * the test clock decides whether a match has begun, the application's orientation picks a cell
 * height, and the installed text measurer fixes row heights. The measurer therefore has to be
 * installed before a height is calculated.
 */
#include "schedule/LiveAllObj.h"
#include "schedule/LiveOverObj.h"
#include "schedule/MatchLinkInfo.h"
#include "schedule/QuorvexDataObject.h"

#include "app/KRTBannerContent.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/graphics/FixedTextMeasurer.h"
#include "platform/ui/app/Application.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// Runs the title step straight after creation, so the tests see titles, labels and teams in the
// state that follows updateContentTitleAttributed().
std::shared_ptr<MatchLinkInfo> entryOf(const Json& dic) {
    auto entry = BaseObject::create<MatchLinkInfo>(dic);
    entry->updateContentTitleAttributed();
    return entry;
}

TEST(MatchLinkInfo, EqualityFollowsTheIntegerValueOfTheIds) {
    // Ids compare as integers, not as text: "0123" and "123" both read as 123, and " 7" equals
    // "+7". "abc" and "x" hold no number at all, so they too count as equal.
    struct Case {
        Json first;
        Json second;
        bool equal;
    } cases[] = {
        {123, "123", true}, {"0123", "123", true}, {"abc", "x", true}, {"12", "13", false}, {" 7", "+7", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entryOf({{"id", c.first}})->isEqual(*entryOf({{"id", c.second}})), c.equal) << c.first.dump();
    }
}

TEST(MatchLinkInfo, ReadsPlainAndTextRules) {
    const auto entry = entryOf({{"id", 5},
                                {"label", ""},
                                {"lable", "篮球,NBA"},
                                {"home_score", 0},
                                {"visit_score", nullptr},
                                {"time", 930},
                                {"tvs", Json::array({"CCTV5"})},
                                {"title", Json::array()}});
    EXPECT_EQ(entry->infoID, "5");
    // An empty "label" still wins over "lable", because the key is present. The second spelling is
    // read only when "label" is absent, as the 足球 entry below shows.
    EXPECT_EQ(entry->infoLabel, "");
    // A score of number 0 becomes the text "0", while null becomes an empty text, so "no score
    // yet" stays distinct from nil-nil.
    EXPECT_EQ(entry->home_score(), "0");
    EXPECT_EQ(entry->visit_score(), "");
    // The time is taken from text only: the number 930 leaves it empty instead of becoming "930".
    EXPECT_EQ(entry->infoTime, "");
    EXPECT_EQ(entry->infoTVS, Json::array({"CCTV5"}));
    EXPECT_TRUE(entry->infoIsShow);
    EXPECT_EQ(entryOf({{"lable", "足球"}})->infoLabel, "足球");
    EXPECT_EQ(entryOf(Json::object())->infoLabel, "");
}

TEST(MatchLinkInfo, ImportantTitleAndTeamFallbacks) {
    // The bold tags mark the match as important and are stripped from the title. The shown title
    // is the part before the space, and missing teams get the placeholders 主队 and 客队.
    const auto important = entryOf({{"title", "<b>超甲 红星-蓝河</b>"}});
    EXPECT_TRUE(important->infoIsImprotantMatch);
    EXPECT_EQ(important->infoTitle, "超甲 红星-蓝河");
    EXPECT_EQ(important->show_title(), "超甲");
    EXPECT_EQ(important->homeTeam(), "主队");
    EXPECT_EQ(important->visitTeam(), "客队");
    const auto ordinary = entryOf({{"title", "联赛"}, {"home_team", "红星"}});
    EXPECT_FALSE(ordinary->infoIsImprotantMatch);
    EXPECT_EQ(ordinary->homeTeam(), "红星");
    // An ordinary entry gets no placeholder, so a missing team stays empty.
    EXPECT_EQ(ordinary->visitTeam(), "");
    EXPECT_EQ(entryOf(Json::object())->show_title(), "暂无该比赛信息");
}

TEST(MatchLinkInfo, UpdateFromEntityCopiesOnlyLiveValues) {
    auto entry = entryOf({{"home_team", "红星"}, {"big_score_1", "2"}, {"period_cn", "未开始"}});
    const auto live = entryOf({{"home_team", "别名"}, {"period_cn", "第3节"}, {"home_score", "88"}, {"code", "9"}});
    // The live entry names another home team and has no big score. Neither disturbs the schedule's
    // own values: 红星 and "2" survive, while period, home score and code are taken over.
    entry->updateFromEntity(*live);
    EXPECT_EQ(entry->period_cn, "第3节");
    EXPECT_EQ(entry->home_score(), "88");
    EXPECT_EQ(entry->visit_score(), "");
    EXPECT_EQ(entry->code, "9");
    EXPECT_EQ(entry->homeTeam(), "红星");
    EXPECT_EQ(entry->big_score_1, "2");
}

TEST(MatchLinkInfo, BeginsExactlyAtTheKickOffMinute) {
    // The test clock reads 2026-12-13 10:00:00 in Shanghai.
    EXPECT_TRUE(entryOf({{"sdate", "2026-12-13"}, {"time", "10:00"}})->isBeginTheLive());
    // The minute itself counts as begun: at 10:00:00 a 10:00 match is live and a 10:01 match is
    // not.
    EXPECT_FALSE(entryOf({{"sdate", "2026-12-13"}, {"time", "10:01"}})->isBeginTheLive());
    EXPECT_FALSE(entryOf({{"sdate", "2026-12-13"}, {"time", "待定"}})->isBeginTheLive());
    // Without a date the match never counts as begun, although 09:00 is already past on the test
    // clock.
    EXPECT_FALSE(entryOf({{"time", "09:00"}})->isBeginTheLive());
}

TEST(MatchLinkInfo, LinkKinds) {
    EXPECT_EQ(MatchLinkInfo::getLinkTypeWithFilaName("/a/quorvex/x.htm"), "直播");
    // The news folder alone does not make a news link; the path also needs a dated folder, as in
    // the next case.
    EXPECT_EQ(MatchLinkInfo::getLinkTypeWithFilaName("/news/x.htm"), "- -");
    EXPECT_EQ(MatchLinkInfo::getLinkTypeWithFilaName("/news/2016-12-25/x.htm"), "新闻");
    EXPECT_EQ(MatchLinkInfo::getLinkTypeWithFilaName("/video/zuqiu/x.htm"), "视频");
}

TEST(MatchLinkInfo, UntimedStateAndOrientationHeight) {
    auto untimed = entryOf({{"time", "集锦"}, {"url", "/video/zuqiu/x.htm"}});
    untimed->updateCurrentMatchState();
    // A time that is no clock time is replaced by the link kind of the url, here the video folder.
    EXPECT_EQ(untimed->infoTime, "视频");
    EXPECT_EQ(untimed->infoMatchState, 3);
    auto timed = entryOf({{"sdate", "2026-12-13"}, {"time", "08:00"}});
    timed->updateCurrentMatchState();
    EXPECT_EQ(timed->infoMatchState, 2);

    timed->portraitHeight = 80.9;
    timed->landscapeHeight = 70.2;
    // Heights lose their fraction instead of being rounded: 80.9 gives 80 and, after the turn
    // below, 70.2 gives 70.
    EXPECT_EQ(timed->cellHeight(), 80);
    ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientation::PortraitUpsideDown);
    EXPECT_EQ(timed->cellHeight(), 70);
}

TEST(LiveAllObj, DayKeepsTextsAndSkipsNonObjects) {
    LiveAllObj day;
    day.initContentWithDic({{"formatDate", "2026-12-13"},
                            {"date", "12月13日 星期日"},
                            {"list", Json::array({{{"id", 1}}, "junk", 5, {{"id", 2}}})}});
    EXPECT_EQ(day.liveAllDate, "2026-12-13");
    EXPECT_EQ(day.liveAllDateWeek, "12月13日 星期日");
    // Of the four list elements only the two objects become entries; "junk" and 5 are dropped.
    EXPECT_EQ(day.liveALlList.size(), 2u);
    LiveAllObj empty;
    empty.initContentWithDic({{"formatDate", "2026-12-13"}, {"date", "x"}, {"list", Json::array()}});
    EXPECT_TRUE(empty.liveALlList.empty());
    EXPECT_FALSE(matchOfElement(ScheduleElement(std::make_shared<KRTBannerContent>())));
}

TEST(LiveOverObj, RowHeightFormulaWithTheFixedMeasurer) {
    gfx::TextMeasurer::install(std::make_shared<gfx::FixedTextMeasurer>());
    LiveOverMatchObj match;
    match.home_team = "红星";
    match.visit_team = "蓝河联队二队";  // 6 CJK characters at 14 pt: 4 per 60-point line, two lines
    match.title = "短";
    const double line = 14 * 1.2;
    // The tallest text sets the row: 蓝河联队二队 wraps to two lines of 16.8, so the height is 33.6 + 48
    // + 20 = 101.6.
    EXPECT_DOUBLE_EQ(LiveOverObj::cellHeightForOverMatch(match, 320), 2 * line + 48 + 20);
    const auto day = LiveOverObj::fromJson(
        {{"date", "2026-12-12"}, {"list", Json::array({{{"saishi_id", "12"}, {"home_team", "甲"}}})}}, 320);
    ASSERT_TRUE(day);
    ASSERT_EQ(day->list().size(), 1u);
    EXPECT_EQ(overMatchOfElement(day->list()[0])->saishi_id, 12);
    // The height is already worked out while the day is read, for the width of 320 passed in. One
    // line gives 16.8 + 68 = 84.8.
    EXPECT_DOUBLE_EQ(overMatchOfElement(day->list()[0])->height, line + 48 + 20);
}

TEST(QuorvexDataObject, InitialiserKeepsItsArguments) {
    const auto item = QuorvexDataObject::initWithType("football", "标题", "19:30", Json::array({"台"}), "/u", "关键",
                                                      "pl", "足球", "2026-12-13");
    EXPECT_EQ(item.qvTitle, "标题");
    // The day comes from the last argument, not from the "19:30" passed as time.
    EXPECT_EQ(item.qvDayTime, "2026-12-13");
    EXPECT_EQ(item.qvActivityId, 0);
}

}  // namespace
