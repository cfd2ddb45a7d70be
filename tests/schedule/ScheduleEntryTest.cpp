/*
 * Pins down how MatchLinkInfo reads a JSON dictionary and what it derives from it: equality, begun
 * state, importance, link kind, row height and alarm state. LiveAllObj, which groups entries into
 * a day, and QuorvexDataObject are checked at the end. Creation reads the fields; title marks and
 * match state are worked out later by separate update calls, which the tests make themselves.
 * Results that depend on time rest on the test clock.
 */
#include "follow/LocalNotificationsManager.h"
#include "platform/ui/app/Application.h"
#include "schedule/LiveAllObj.h"
#include "schedule/MatchLinkInfo.h"
#include "schedule/QuorvexDataObject.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The entry is left as read: bold marks stay in the title and the match state is not worked out
// until the update methods run.
std::shared_ptr<MatchLinkInfo> entryFrom(const fnd::Json& dic) { return BaseObject::create<MatchLinkInfo>(dic); }

// Two ways of reading a value: as text, where the number 123 becomes "123" and 0 becomes "0", and
// plain, where a number counts as missing. Null gives an empty text in both.
TEST(ScheduleEntry, PlainAndTextReadingRules) {
    const auto entry = entryFrom({{"id", 123},           {"more_id", nullptr}, {"sdate", 20261213},
                                  {"time", "19:35"},     {"title", "标题"},     {"tvs", fnd::Json::array({"一台"})},
                                  {"home_score", 0},     {"visit_score", nullptr}, {"period_cn", "第3节"},
                                  {"home_team", 5},      {"keywords", "关键词"}, {"big_score_1", "2"}});
    EXPECT_EQ(entry->infoID, "123");
    EXPECT_EQ(entry->infoMoreID, "");
    EXPECT_EQ(entry->infoSdate, "") << "plain: a number is no text";
    EXPECT_EQ(entry->infoTime, "19:35");
    // The channel list is kept as JSON and not turned into text.
    EXPECT_EQ(entry->infoTVS, fnd::Json::array({"一台"}));
    EXPECT_EQ(entry->home_score(), "0");
    EXPECT_EQ(entry->visit_score(), "");
    // The team name is read plainly, so the number 5 gives no name.
    EXPECT_EQ(entry->homeTeam(), "");
    EXPECT_EQ(entry->period_cn, "第3节");
    EXPECT_EQ(entry->big_score_1, "2");
    EXPECT_TRUE(entry->infoIsShow);

    // "label" goes before "lable" whenever it is a text, even an empty one. A number under "label"
    // is no text, so the second key is used.
    const std::vector<std::pair<fnd::Json, std::string>> labels{
        {{{"label", ""}, {"lable", "篮球"}}, ""},
        {{{"lable", "篮球,星河联赛"}}, "篮球,星河联赛"},
        {{{"label", 3}, {"lable", "足球"}}, "足球"},
        {fnd::Json::object(), ""},
    };
    for (const auto& [dic, label] : labels) EXPECT_EQ(entryFrom(dic)->infoLabel, label) << dic.dump();
}

// Ids are compared as whole numbers: "0123" and "123" are both 123, and " 7" equals "+7". Texts
// without digits, such as "abc" and "xyz", count as the same number and so as equal.
TEST(ScheduleEntry, EqualByTheIntegerId) {
    const std::vector<std::tuple<fnd::Json, fnd::Json, bool>> cases{
        {123, "123", true}, {"0123", "123", true}, {"abc", "xyz", true}, {"12", "13", false}, {" 7", "+7", true}};
    for (const auto& [left, right, equal] : cases) {
        EXPECT_EQ(entryFrom({{"id", left}})->isEqual(*entryFrom({{"id", right}})), equal) << left << " " << right;
    }
}

TEST(ScheduleEntry, LiveValuesCopiedFromAFresherEntry) {
    auto entry = entryFrom({{"id", "1"}, {"home_team", "海城飞鲨"}, {"home_score", "10"}, {"big_score_1", "1"}});
    const auto live = entryFrom({{"id", "1"}, {"home_team", "别名"}, {"period_cn", "第4节"}, {"start", "1"},
                                 {"visit_score", "88"}, {"from", "f"}, {"code", "c"}, {"update", "u"},
                                 {"big_score_1", "3"}});
    // Copies the values that change during a match, also when they are empty: the fresher entry
    // has no home score, so the old "10" becomes "". Team name and big score stay as they were.
    entry->updateFromEntity(*live);
    EXPECT_EQ(entry->period_cn, "第4节");
    EXPECT_EQ(entry->home_score(), "");
    EXPECT_EQ(entry->visit_score(), "88");
    EXPECT_EQ(entry->update, "u");
    EXPECT_EQ(entry->homeTeam(), "海城飞鲨");
    EXPECT_EQ(entry->big_score_1, "1");
}

TEST(ScheduleEntry, BegunFromTheKickOffMinute) {
    // The test clock stands at 2026-12-13 10:00 local time.
    const std::vector<std::tuple<std::string, std::string, bool>> cases{
        {"2026-12-13", "10:00", true}, {"2026-12-13", "09:59", true}, {"2026-12-13", "10:01", false},
        {"2026-12-13", "待定", false},  {"", "10:00", false}};
    // The start minute itself counts as begun: at 10:00 a 10:00 match is on and a 10:01 match is
    // not. A time or day that cannot be read means not begun.
    for (const auto& [day, time, begun] : cases) {
        EXPECT_EQ(entryFrom({{"sdate", day}, {"time", time}})->isBeginTheLive(), begun) << day << " " << time;
    }
}

TEST(ScheduleEntry, ImportantTitlesAndFallbacks) {
    auto important = entryFrom({{"title", "<b>星河联赛 海城飞鲨vs云岭雪豹</b>"}});
    // Bold marks in the title make the match important and are then removed from the text.
    important->updateContentTitleAttributed();
    EXPECT_TRUE(important->infoIsImprotantMatch);
    EXPECT_EQ(important->infoTitle, "星河联赛 海城飞鲨vs云岭雪豹");
    // The shown title is the part before the blank, the league name without the teams.
    EXPECT_EQ(important->show_title(), "星河联赛");
    EXPECT_EQ(important->homeTeam(), "主队");
    EXPECT_EQ(important->visitTeam(), "客队");
    auto plain = entryFrom({{"title", "普通"}});
    plain->updateContentTitleAttributed();
    EXPECT_FALSE(plain->infoIsImprotantMatch);
    EXPECT_EQ(plain->homeTeam(), "");
    EXPECT_EQ(entryFrom(fnd::Json::object())->show_title(), "暂无该比赛信息");
}

TEST(ScheduleEntry, LinkKinds) {
    // The kind comes from the path alone. A path that fits none of the known kinds, like
    // "/nba/a.htm", gives "- -".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/quorvex/123.htm", "直播"},
        {"/nba/a.htm", "- -"},
        {"/news/2016-12-25/1.htm", "新闻"},
        {"/video/nba/1.htm", "视频"},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(MatchLinkInfo::getLinkTypeWithFilaName(path), kind) << path;
}

TEST(ScheduleEntry, CellHeightByOrientation) {
    auto entry = entryFrom(fnd::Json::object());
    entry->portraitHeight = 60.9;
    entry->landscapeHeight = 48.2;
    // The fraction is cut off, not rounded: 60.9 gives 60.
    EXPECT_EQ(entry->cellHeight(), 60);
    // With this orientation the height comes from landscapeHeight, 48.2 cut to 48.
    ui::Application::sharedApplication().setStatusBarOrientation(ui::InterfaceOrientation::PortraitUpsideDown);
    EXPECT_EQ(entry->cellHeight(), 48);
}

TEST(ScheduleEntry, MatchStateOnce) {
    const auto start = *LocalNotificationsManager::matchStartDate("2026-12-13", "19:35");
    // Stores an alarm for the 19:35 match under its time and title. It must exist before the
    // entries are asked for their state.
    LocalNotificationsManager::addLocalNotificationWithFireDate(start, LocalNotificationsManager::matchIdentityTime(start),
                                                                "海城飞鲨vs云岭雪豹", "/quorvex/1.htm", "1", "");
    struct Case {
        fnd::Json dic;
        std::int64_t state;
        std::string time;
    };
    // An entry with the stored alarm's time and title gets 1, another title at that time gets 0.
    // 08:00 is past at the clock's 10:00 and gives 2, also with the wide colon. Without a clock
    // time the state is 3; the time text then becomes "待定" if it was missing, and "视频" for the
    // video link.
    const std::vector<Case> cases{
        {{{"sdate", "2026-12-13"}, {"time", "19:35"}, {"title", "<b>海城飞鲨vs云岭雪豹</b>"}}, 1, "19:35"},
        {{{"sdate", "2026-12-13"}, {"time", "19:35"}, {"title", "别的比赛"}}, 0, "19:35"},
        {{{"sdate", "2026-12-13"}, {"time", "08：00"}, {"title", "早场"}}, 2, "08：00"},
        {{{"sdate", "2026-12-13"}, {"time", "待定"}, {"url", "/quorvex/1.htm"}}, 3, "待定"},
        {{{"sdate", "2026-12-13"}, {"url", "/quorvex/1.htm"}}, 3, "待定"},
        {{{"sdate", "2026-12-13"}, {"time", "全天"}, {"url", "/video/nba/1.htm"}}, 3, "视频"},
    };
    for (const auto& item : cases) {
        auto entry = entryFrom(item.dic);
        entry->updateCurrentMatchState();
        EXPECT_EQ(entry->infoMatchState, item.state) << item.dic.dump();
        EXPECT_EQ(entry->infoTime, item.time) << item.dic.dump();
        // 9 is a value the method gives in none of these cases, so finding it again proves that
        // the second call did nothing.
        entry->infoMatchState = 9;
        entry->updateCurrentMatchState();
        EXPECT_EQ(entry->infoMatchState, 9) << "runs once";
    }
}

TEST(ScheduleDay, FromADictionaryOrGivenValues) {
    auto day = BaseObject::create<LiveAllObj>({{"formatDate", "2026-12-13"}, {"date", "12月13日 星期日"}, {"list", fnd::Json::array()}});
    EXPECT_EQ(day->liveAllDate, "2026-12-13");
    EXPECT_EQ(day->liveAllDateWeek, "12月13日 星期日");
    EXPECT_TRUE(day->liveALlList.empty());
    // A day without a "list" key gives an empty list, just like an empty array.
    EXPECT_TRUE(BaseObject::create<LiveAllObj>({{"formatDate", "2026-12-13"}})->liveALlList.empty());

    const auto list = LiveAllObj::getListInfoWithDataArr(
        fnd::Json::array({{{"id", "1"}, {"title", "<b>重要</b>"}}, {{"id", "2"}, {"title", "普通"}}}));
    // The size is asserted because the lines below index into the list.
    ASSERT_EQ(list.size(), 2u);
    // The list builder also handles the title marks, so its entries need no further update call.
    EXPECT_TRUE(matchOfElement(list[0])->infoIsImprotantMatch);
    EXPECT_EQ(matchOfElement(list[0])->infoTitle, "重要");
    const auto copy = LiveAllObj::initContentWithDate("2026-12-14", "12月14日", list);
    EXPECT_EQ(copy->liveALlList.size(), 2u);
    EXPECT_EQ(copy->liveAllDate, "2026-12-14");

    // Values are given by position. The ninth lands in qvDayTime; qvActivityId is not given and
    // stays 0.
    const QuorvexDataObject old{"nba", "标题", "19:35", fnd::Json::array(), "/u", "k", "p", "l", "2026-12-13"};
    EXPECT_EQ(old.qvDayTime, "2026-12-13");
    EXPECT_EQ(old.qvActivityId, 0);
}

}  // namespace
