// The followed-team list: matching labels against the followed teams, both sports' days merged
// and sorted, its load-more day, and the states without teams of the two sports.

#include "tests/video/VideoTabFixture.h"

#include "follow/AttentionTeamManager.h"
#include "follow/TeamItem.h"
#include "platform/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;
using namespace videotest;

class VideoFocusTest : public VideoTabFixture {};

TEST_F(VideoFocusTest, ALabelMatchesATeamByNameWholeLeagueOrAliasCaseSensitively) {
    struct Case {
        std::shared_ptr<TeamItem> team;
        const char* label;
        bool matches;
    };
    // A label is a comma-separated list compared part by part. A team called "全部" stands for its
    // whole league, so its league name is what must appear. An ordinary team does not match by
    // league alone, only by its name or an alias. An empty label or an empty team name matches
    // nothing.
    const Case cases[] = {
        {team("东城雷鸣"), "篮球,东岸联赛,东城雷鸣,青川猛犸", true},
        {team("东城雷鸣"), "篮球,东岸联赛,青川猛犸", false},
        {team("全部", "东岸联赛"), "篮球,东岸联赛", true},
        {team("全部", "星河联赛"), "篮球,东岸联赛", false},
        {team("海城飞鲨", "星河联赛", {"飞鲨", "海城队"}), "篮球,飞鲨,雪豹", true},
        {team("海城飞鲨", "星河联赛", {"飞鲨"}), "篮球,星河联赛", false},
        {team("Thunder"), "basketball,thunder", false},
        {team("Thunder"), "basketball,Thunder", true},
        {team("松原铁卫"), "", false},
        {team(""), "足球", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VideolistViewController::matchLabelContainInUserAttentionTeamLabels(c.label, 0, *c.team), c.matches)
            << c.team->infoName << " / " << c.label;
    }
    // The label of an item: "lable", or "label" when "lable" is empty; without "lable" none.
    EXPECT_EQ(videoItemFocusLabel(Json{{"lable", "东城雷鸣"}, {"label", "x"}}), "东城雷鸣");
    EXPECT_EQ(videoItemFocusLabel(Json{{"lable", ""}, {"label", "东城雷鸣"}}), "东城雷鸣");
    EXPECT_EQ(videoItemFocusLabel(Json{{"label", "东城雷鸣"}}), std::nullopt);
}

TEST_F(VideoFocusTest, BothSportsSameDayIsOneDayOfMatchingRowsNewestFirst) {
    // The third entry follows a whole league, which is how the "白鹿九点" clip gets in although its
    // team is not followed by name.
    follow({team("东城雷鸣"), team("江东流星"), team("全部", "北境甲级联赛")}, 2);
    const std::string today = dayText(0);
    serveDay("nba", today,
             {clip("雷鸣十点", "篮球,东城雷鸣", "", 0, today + " 10:00:00"),
              clip("别队", "篮球,南湖巨人", "", 0, today + " 11:00:00"),
              clip("空标签", "", "", 0, today + " 13:00:00")});
    // The last clip here has a "label" but no "lable", so it has no label at all and is dropped,
    // though at 14:00 it would be the newest. The one added below has an empty "lable", falls back
    // to "label" and stays.
    Json football = {clip("流星十二点", "足球,江东流星", "", 0, today + " 12:00:00"),
                     clip("白鹿九点", "足球,北境甲级联赛,北林白鹿", "", 0, today + " 09:00:00"),
                     Json{{"title", "只有label"}, {"label", "江东流星"}, {"createtime", today + " 14:00:00"}}};
    football[2]["type"] = "zuqiu";
    Json emptyLable = clip("lable为空", "", "", 0, today + " 08:00:00");
    emptyLable["label"] = "足球,江东流星";
    football.push_back(emptyLable);
    serveDay("zuqiu", today, football);
    show(0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(video->type, 3);
    ASSERT_FALSE(video->focusList.empty());
    EXPECT_EQ(video->focusList.front().date, today);
    // The rows of both sports are mixed by time: 12:00 football, 10:00 basketball, 09:00 and 08:00
    // football.
    EXPECT_EQ(titlesOf(video->focusList).front(),
              (std::vector<std::string>{"流星十二点", "雷鸣十点", "白鹿九点", "lable为空"}));
    const auto nba = requestsUnder("/json/video/nba/" + today);
    const auto zuqiu = requestsUnder("/json/video/zuqiu/" + today);
    ASSERT_FALSE(nba.empty());
    ASSERT_FALSE(zuqiu.empty());
    EXPECT_EQ(video->pullDateDic.count("3"), 1u);
    // Each key counts 0 or 1, so a sum of 2 means that both sports have their own pull date beside
    // the followed page's "3".
    EXPECT_EQ(video->pullDateDic.count("0") + video->pullDateDic.count("1"), 2u);
}

TEST_F(VideoFocusTest, TheLoadMoreDayOfBothSportsFollowsTheListWithFewerDays) {
    follow({team("东城雷鸣")}, 2);
    show(1, 1);
    ASSERT_TRUE(settle());
    // Builds a list of the given number of days, starting with day 0, so the next day to load has
    // the same number as the list's length.
    const auto days = [](int count) {
        VideoList list;
        for (int day = 0; day < count; ++day) list.push_back({dayText(day), "", {}});
        return list;
    };
    video->arrNewsNBA = days(5);
    video->arrNewZuQiu = days(3);
    // Basketball holds days 0 to 4 and football days 0 to 2, so the next day is 3. Going by the
    // longer list would skip days 3 and 4 of football.
    EXPECT_EQ(video->focusLoadMoreDay(), dayText(3));
    video->arrNewZuQiu = days(6);
    EXPECT_EQ(video->focusLoadMoreDay(), dayText(5));
    video->arrNewZuQiu = days(5);
    EXPECT_EQ(video->focusLoadMoreDay(), dayText(5)) << "a tie takes the basketball list";
    video->arrNewsNBA = days(1);
    video->arrNewZuQiu.clear();
    EXPECT_EQ(video->focusLoadMoreDay(), dayText(1)) << "an empty list counts as one day";
    // With a single sport followed, the two sports' lists no longer count and the merged list
    // decides: two days held, so day 2 is next.
    focusType = 0;
    video->focusList = days(2);
    EXPECT_EQ(video->focusLoadMoreDay(), dayText(2));
}

TEST_F(VideoFocusTest, TeamsOfOtherSportsAskForNothingAndSayWhy) {
    follow({team("校园队")}, 3);
    show(0);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(requestsUnder("/json/video/").empty());
    EXPECT_TRUE(showsText("您关注的球队不是篮球或足球类型"));
    EXPECT_TRUE(showsText("在此处暂无数据"));
    EXPECT_FALSE(video->pullTableV->isScrollEnabled());
}

TEST_F(VideoFocusTest, DaysWithoutMatchesSayToLoadMoreAndAChangeOfTeamsSelectsTheFollowedPage) {
    follow({team("东城雷鸣")}, 0);
    // Each day has one clip of a team that is not followed, so the days arrive but their rows are
    // filtered out. That differs from a server without data.
    for (int day = 0; day < 8; ++day) serveDay("nba", dayText(day), videos("别队", 1));
    show(0);
    ASSERT_TRUE(settle());
    EXPECT_GE(video->focusList.size(), 7u) << "the followed list loads until it holds seven days";
    EXPECT_TRUE(showsText("关注球队暂无数据"));
    // The user goes to the basketball list; the teams change meanwhile.
    video->segmentedControl->setSelectedSegmentIndex(0);
    video->page();
    ASSERT_TRUE(settle());
    // The teams are changed before the notification is posted, because its handler reads them
    // anew.
    follow({team("别队")}, 0);
    fnd::NotificationCenter::defaultCenter().post("ChangeFocusTeamNotifition");
    EXPECT_EQ(video->segmentedControl->selectedSegmentIndex(), 1);
    // The old rows and the pull date are both cleared, so the followed page is not taken for fresh
    // and loads again for the new team.
    EXPECT_TRUE(video->focusList.empty());
    EXPECT_EQ(video->pullDateDic.count("3"), 0u);
    EXPECT_EQ(video->_focusArr.size(), 1u);
}

}  // namespace
