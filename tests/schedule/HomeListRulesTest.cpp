/*
 * Checks the rules that turn a schedule reply into the home screen's lists, without opening the
 * screen. filterAllData takes the JSON days, the lists so far and a HomeListInputs, and returns
 * the all, important and followed lists; the home_lists functions then add the headline day, place
 * banners and set the shown flags on lists in place. Helpers build small teams, banners and
 * headline blocks, and titlesOf flattens a mixed day into strings, so one comparison covers order,
 * kind and content. One test runs the merge on a work queue and hands its result to the main run
 * loop, because the items are shared between both sides.
 */
#include "schedule/HomeScheduleLists.h"
#include "schedule/RootViewController.h"

#include "app/KRTBannerContent.h"
#include "follow/KRTGather.h"
#include "follow/TeamItem.h"
#include "news/HotFocusElement.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "schedule/MatchLinkInfo.h"
#include "tests/schedule/ScheduleFixtures.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using fnd::Json;
using scheduletest::scheduleDay;
using scheduletest::scheduleMatch;

// A day mixes matches, banners and headlines. Matches appear by their bare title and the others in
// brackets, such as "[banner 9]" or "[hot 新闻0]"; whatever is neither match nor banner is read as a
// headline.
std::vector<std::string> titlesOf(const LiveAllObj& day) {
    std::vector<std::string> titles;
    for (const auto& element : day.liveALlList) {
        if (const auto match = matchOfElement(element)) titles.push_back(match->infoTitle);
        else if (bannerOfElement(element)) titles.push_back("[banner " + bannerOfElement(element)->bid + "]");
        else titles.push_back("[hot " + headlineOfElement(element)->infoTitle + "]");
    }
    return titles;
}

KRTBannerContent banner(const std::string& bid, const std::string& position = "0") {
    KRTBannerContent entry;
    entry.bid = bid;
    entry.url = "http://ad.quorvex.test/" + bid;
    entry.position = position;
    return entry;
}

// The ball type is 0 for basketball and 1 for football, as the two catalogue entries in inputsWith
// show.
std::shared_ptr<TeamItem> team(const std::string& name, long long ballType, const std::string& league = "",
                               std::vector<std::string> alias = {}) {
    auto item = std::make_shared<TeamItem>();
    item->infoName = name;
    item->infoBallType = ballType;
    item->infoLeague = league;
    item->infoAlias = std::move(alias);
    return item;
}

std::shared_ptr<HotFocusElement> hotBlock() {
    Json news = Json::array();
    Json video = Json::array();
    for (int i = 0; i < 4; ++i) {
        // Odd items are labelled basketball and even ones football, while the videos below are all
        // football, so a sport filter has something to leave out.
        news.push_back({{"title", "新闻" + std::to_string(i)}, {"lable", i % 2 ? "篮球,NBA" : "足球,超甲"}, {"type", "nba"}});
        video.push_back({{"title", "视频" + std::to_string(i)}, {"lable", "足球"}, {"type", "zuqiu_video"}});
    }
    return BaseObject::create<HotFocusElement>(
        {{"title", "热点"}, {"important_title", "24小时热点"}, {"news", news}, {"video", video}});
}

// Without a headline block the merge adds no headline day, so the indexes in the important list
// match those of the reply.
HomeListInputs inputsWith(std::shared_ptr<HotFocusElement> hot = nullptr) {
    HomeListInputs inputs;
    inputs.hotFocusElement = std::move(hot);
    inputs.teamList = std::vector<std::shared_ptr<TeamItem>>{team("篮球", 0), team("足球", 1)};
    return inputs;
}

// The reply carries a stray string among the days and another among the matches. The merge must
// skip both and keep two days with two matches and one match.
const Json kReply = Json::array({
    scheduleDay("2026-12-13", Json::array({scheduleMatch(1, "<b>超甲 红星-蓝河</b>", "足球,超甲,红星"),
                                           scheduleMatch(2, "", "篮球,NBA", "basketball"), "junk"})),
    "junk",
    scheduleDay("2026-12-14", Json::array({scheduleMatch(3, "甲级 东城-西城", "足球,甲级,东城")})),
});

TEST(HomeListRules, MergeBuildsAllImportantAndFollowedLists) {
    auto inputs = inputsWith();
    inputs.focusArr = {team("东城", 1)};
    const auto lists = RootViewController::filterAllData(kReply, {}, false, inputs);
    ASSERT_EQ(lists.listALl.size(), 2u);
    EXPECT_EQ(titlesOf(*dayOfListElement(lists.listALl[0])), (std::vector<std::string>{"超甲 红星-蓝河", "暂无该比赛信息"}));
    ASSERT_EQ(lists.listImportance.size(), 2u);  // a day without important matches stays
    EXPECT_EQ(titlesOf(*dayOfListElement(lists.listImportance[0])), (std::vector<std::string>{"超甲 红星-蓝河"}));
    EXPECT_TRUE(dayOfListElement(lists.listImportance[1])->liveALlList.empty());
    ASSERT_TRUE(lists.focusRebuilt);
    ASSERT_EQ(lists.listFocus.size(), 2u);
    // "东城" appears in the labels of match 3 alone, so the first day stays in the followed list
    // with no entries.
    EXPECT_TRUE(dayOfListElement(lists.listFocus[0])->liveALlList.empty());
    EXPECT_EQ(titlesOf(*dayOfListElement(lists.listFocus[1])), (std::vector<std::string>{"甲级 东城-西城"}));
    // The merge also measures the rows, unless measureRowHeights is turned off as in the queue
    // test below.
    EXPECT_GT(matchOfElement(dayOfListElement(lists.listALl[0])->liveALlList[0])->portraitHeight, 0);

    // Loading more appends; without a catalogue the followed list is left as it was.
    inputs.teamList.reset();
    // The lists so far go in together with the flag for loading more, so one new day makes 2 + 1 =
    // 3. The followed list keeps its 2 days, and focusRebuilt tells the caller that it was not
    // worked out again.
    auto more = RootViewController::filterAllData(
        Json::array({scheduleDay("2026-12-15", Json::array({scheduleMatch(4, "x", "足球")}))}), lists, true, inputs);
    EXPECT_EQ(more.listALl.size(), 3u);
    EXPECT_EQ(more.listImportance.size(), 3u);
    EXPECT_FALSE(more.focusRebuilt);
    EXPECT_EQ(more.listFocus.size(), 2u);
}

TEST(HomeListRules, SportFilterMarksEntries) {
    auto inputs = inputsWith();
    // The filter numbers differ from the ball types: here 1 keeps basketball, whereas a TeamItem
    // of type 1 is football.
    inputs.liveNavType = 1;
    auto lists = RootViewController::filterAllData(kReply, {}, false, inputs);
    EXPECT_FALSE(matchOfElement(dayOfListElement(lists.listALl[0])->liveALlList[0])->infoIsShow);
    EXPECT_TRUE(matchOfElement(dayOfListElement(lists.listALl[0])->liveALlList[1])->infoIsShow);
    // Filtering only sets a flag on the entries and removes none, so going back to 0 shows the
    // football match again without a new merge.
    home_lists::markSportFilter(lists.listALl, 0);
    EXPECT_TRUE(matchOfElement(dayOfListElement(lists.listALl[0])->liveALlList[0])->infoIsShow);
}

TEST(HomeListRules, HeadlineQuotasAndFilter) {
    // The count applies to news and to videos separately when both are on, so 2 gives two of each.
    // With one kind alone it is doubled: 1 gives two news items. The filter works before the
    // quota: under filter 3 the two news items are 1 and 3, where cutting to the first two
    // beforehand would have left only item 1.
    struct Case {
        bool news;
        bool video;
        long long count;
        long long filter;
        std::vector<std::string> expected;
    } cases[] = {
        {true, true, 2, 0, {"[hot 新闻0]", "[hot 新闻1]", "[hot 视频0]", "[hot 视频1]"}},
        {true, false, 1, 0, {"[hot 新闻0]", "[hot 新闻1]"}},
        {false, true, 1, 0, {"[hot 视频0]", "[hot 视频1]"}},
        {true, true, 0, 0, {}},
        {true, true, 2, 3, {"[hot 新闻1]", "[hot 新闻3]"}},
    };
    for (const auto& c : cases) {
        auto inputs = inputsWith(hotBlock());
        inputs.haveNewsTop = c.news;
        inputs.haveVideotop = c.video;
        inputs.toplineCount = c.count;
        inputs.liveNavType = c.filter;
        LiveDayList importance;
        home_lists::insertImportantHeadline(importance, inputs);
        // The headline day is added even when the quota is 0 and it holds no items.
        ASSERT_EQ(importance.size(), 1u);
        EXPECT_TRUE(dayOfListElement(importance[0])->isHeadlineDay());
        EXPECT_EQ(dayOfListElement(importance[0])->liveAllDate, "24小时热点");
        EXPECT_EQ(titlesOf(*dayOfListElement(importance[0])), c.expected) << c.count << " " << c.filter;
    }
}

TEST(HomeListRules, ANewHeadlineDayInheritsTheBannerThatEndedTheOldOne) {
    auto inputs = inputsWith(hotBlock());
    inputs.toplineCount = 1;
    LiveDayList importance;
    home_lists::insertImportantHeadline(importance, inputs);
    // Position 5 lies past the two headlines, so the banner goes to the end of the day.
    home_lists::placePositionedBanners(importance, {banner("9", "5")});
    EXPECT_EQ(titlesOf(*dayOfListElement(importance[0])).back(), "[banner 9]");
    // The list already starts with a headline day. The second call replaces it instead of adding
    // another, and carries the closing banner over.
    home_lists::insertImportantHeadline(importance, inputs);
    ASSERT_EQ(importance.size(), 1u);
    EXPECT_EQ(titlesOf(*dayOfListElement(importance[0])), (std::vector<std::string>{"[hot 新闻0]", "[hot 视频0]", "[banner 9]"}));
}

// The merge queue builds the lists aside while the screen reads the headline block's items: it
// leaves their shown flags alone, and the items the new lists hold are marked shown once the
// lists are in place on the main thread.
TEST(HomeListRules, HeadlineItemsAreMarkedShownOnlyWhenTheMergedListsArePutInPlace) {
    const auto hot = hotBlock();
    // All flags start as false, so a true seen later can only have been set by the merge or by
    // markHeadlinesShown.
    for (const auto& item : hot->hotNews) item->setInfoIsShow(false);
    auto inputs = inputsWith(hot);
    inputs.toplineCount = 1;
    inputs.measureRowHeights = false;
    auto merged = std::make_shared<std::optional<HomeScheduleLists>>();
    fnd::WorkQueue mergeQueue("test.merge");
    // The task gets its own copy of the inputs, but the pointers inside still lead to the same
    // headline items the test reads.
    mergeQueue.async([merged, inputs] {
        auto lists = RootViewController::filterAllData(kReply, {}, false, inputs);
        // The result is stored from the main run loop, so `merged` is written and polled on one
        // thread. The lambda is mutable because it moves the lists out of its own capture.
        fnd::RunLoop::main().post([merged, lists = std::move(lists)]() mutable { *merged = std::move(lists); });
    });
    long long shownWhileMerging = 0;
    ASSERT_TRUE(qvtest::runUntil([&] {
        // Adding up over all polls means that a flag set even for a moment leaves the sum above 0.
        for (const auto& item : hot->hotNews) shownWhileMerging += item->infoIsShow();
        return merged->has_value();
    }));
    EXPECT_EQ(shownWhileMerging, 0);
    EXPECT_FALSE(hot->hotNews[0]->infoIsShow()) << "the merge leaves the screen's items alone";
    const auto& importance = (*merged)->listImportance;
    ASSERT_FALSE(importance.empty());
    EXPECT_EQ(titlesOf(*dayOfListElement(importance[0])), (std::vector<std::string>{"[hot 新闻0]", "[hot 视频0]"}));

    home_lists::markHeadlinesShown(importance);
    EXPECT_TRUE(hot->hotNews[0]->infoIsShow());
    EXPECT_FALSE(hot->hotNews[1]->infoIsShow()) << "an item the lists do not hold stays as it was";
}

TEST(HomeListRules, FollowedTeamTest) {
    // The label is split at commas and one part must match the team's name or an alias, while the
    // kind must equal the team's ball type. A team called "全部" stands for its whole league, here
    // "超甲". An empty label never matches, and empty parts, as in ",,红星", do no harm.
    struct Case {
        std::string label;
        long long kind;
        std::shared_ptr<TeamItem> team;
        bool expected;
    } cases[] = {
        {"足球,超甲,红星", 1, team("红星", 1), true},
        {"足球,超甲,红星", 0, team("红星", 1), false},
        {"足球,超甲,红星", 1, team("全部", 1, "超甲"), true},
        {"足球,甲级,东城", 1, team("全部", 1, "超甲"), false},
        {"足球,RS", 1, team("红星", 1, "", {"RS"}), true},
        {"", 1, team("红星", 1), false},
        {",,红星", 1, team("红星", 1), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RootViewController::matchLabelContainInUserAttentionTeamLabels(c.label, c.kind, *c.team), c.expected)
            << c.label << " / " << c.team->infoName;
    }
}

TEST(HomeListRules, WholeSportFollowedTakesEveryEntryOfThatSport) {
    auto inputs = inputsWith();
    (*inputs.teamList)[0]->infoSelectState = true;
    const auto lists = RootViewController::filterAllData(kReply, {}, false, inputs);
    EXPECT_EQ(titlesOf(*dayOfListElement(lists.listFocus[0])), (std::vector<std::string>{"暂无该比赛信息"}));
}

TEST(HomeListRules, BannerPlacementPerList) {
    // Entries are titled by their id, so an expected order can be written as plain numbers.
    auto day = [](std::vector<int> ids) {
        std::vector<ScheduleElement> list;
        for (int id : ids) list.emplace_back(BaseObject::create<MatchLinkInfo>({{"id", id}, {"title", std::to_string(id)}}));
        return LiveAllObj::initContentWithDate("d", "w", std::move(list));
    };
    // The all list: one random banner ends the first day with entries, replaced on each placing.
    LiveDayList all{day({}), day({1, 2}), day({3})};
    dayOfListElement(all[0])->liveALlList.emplace_back(std::make_shared<KRTBannerContent>(banner("old")));
    home_lists::placeAllBanners(all, {banner("a"), banner("b")});
    // The second placing must not add another banner: the day has 2 matches and 1 banner after
    // either call. Which of the two banners is picked is random, so only the kind is checked. The
    // old banner leaves the first day, which then has no entries and is passed over.
    home_lists::placeAllBanners(all, {banner("a"), banner("b")});
    EXPECT_TRUE(dayOfListElement(all[0])->liveALlList.empty());
    ASSERT_EQ(dayOfListElement(all[1])->liveALlList.size(), 3u);
    EXPECT_TRUE(bannerOfElement(dayOfListElement(all[1])->liveALlList[2]));
    EXPECT_EQ(dayOfListElement(all[2])->liveALlList.size(), 1u);

    // Positioned banners: inside the day inserted (replacing a banner there), past the end appended.
    LiveDayList important{day({1, 2, 3})};
    home_lists::placePositionedBanners(important, {banner("p1", "1"), banner("p9", "9")});
    EXPECT_EQ(titlesOf(*dayOfListElement(important[0])), (std::vector<std::string>{"1", "[banner p1]", "2", "3", "[banner p9]"}));
    // The new set has one banner. It takes the place of p1 at index 1, and p9 at the end goes too,
    // so five entries become four.
    home_lists::placePositionedBanners(important, {banner("q1", "1")});
    EXPECT_EQ(titlesOf(*dayOfListElement(important[0])), (std::vector<std::string>{"1", "[banner q1]", "2", "3"}));

    // News: a banner at or past the end of the list is dropped.
    std::vector<NewsElement> news{std::make_shared<KRTGather>(), std::make_shared<KRTGather>()};
    // The limit is the length at that moment, not at the start. Two items become three with n1 at
    // 1, so position 2 is now inside and n2 makes four; position 5 is past that and n5 is dropped.
    home_lists::placeNewsBanners(news, {banner("n1", "1"), banner("n2", "2"), banner("n5", "5")});
    ASSERT_EQ(news.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<KRTBannerContent>>(news[1]));
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<KRTBannerContent>>(news[2]));
}

}  // namespace
