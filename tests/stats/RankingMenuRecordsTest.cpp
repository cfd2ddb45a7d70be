/*
 * Checks how the ranking records are read from JSON, with no server or screen involved. A
 * ZDataRankModule holds the leagues of the menu, each league holds its rankings, and
 * ZRankModuleNBA holds the rows of one loaded ranking. Malformed input is the main concern:
 * entries of the wrong type are dropped from lists, and fields of the wrong type are left absent
 * or empty. Name lists must stay aligned with the record lists they describe, as both are
 * addressed by the same index.
 */
#include "stats/RankDataClass.h"
#include "stats/ZDataRankModule.h"
#include "stats/ZRankLeagueInfo.h"
#include "stats/ZRankModuleNBA.h"
#include "stats/ZRankingElement.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ZDataRankModule> menuOf(const fnd::Json& json) { return BaseObject::create<ZDataRankModule>(json); }

TEST(RankingMenuRecords, ImportantReadsIntegersAndNumericTexts) {
    // Wrapping UINT64_MAX into a signed 64-bit integer would give -1, which is indistinguishable
    // from a genuine -1, so values beyond the range must stop at INT64_MAX or INT64_MIN. Text that
    // isn't a number and values of another type read as 0.
    const struct {
        fnd::Json important;
        std::int64_t expected;
    } cases[] = {{nullptr, 0},
                 {2, 2},
                 {"2", 2},
                 {-1, -1},
                 {"-1", -1},
                 {"x", 0},
                 {fnd::Json::array(), 0},
                 // Out of the 64-bit range: clamped, never wrapped into the followed-team mode.
                 {1e30, INT64_MAX},
                 {-1e30, INT64_MIN},
                 {fnd::Json(UINT64_MAX), INT64_MAX},
                 {"18446744073709551615", INT64_MAX},
                 {INT64_MAX, INT64_MAX}};
    for (const auto& item : cases) {
        fnd::Json menu = {{"league", fnd::Json::array()}};
        // A null case leaves the key out altogether. An explicit null in the JSON is tested
        // separately after the loop.
        if (!item.important.is_null()) menu["important"] = item.important;
        EXPECT_EQ(menuOf(menu)->itemImportant, item.expected) << item.important.dump();
    }
    EXPECT_EQ(menuOf({{"important", nullptr}})->itemImportant, 0);
}

TEST(RankingMenuRecords, LeaguesSkipNonObjectsAndKeepNamesIndexForIndex) {
    // Five entries go in and the text and the number are dropped, so the league labelled "无名"
    // moves from position 3 to index 1.
    const auto menu = menuOf({{"league",
                               {{{"name", "星河联赛"}, {"label", "星河联赛"}, {"url", "http://a/1.html"}},
                                "not a league",
                                42,
                                {{"label", "无名"}, {"name", 7}},
                                {{"name", "东岸联赛"}, {"list", "no list"}}}}});
    ASSERT_TRUE(menu->itemLeagueList);
    ASSERT_EQ(menu->itemLeagueList->size(), 3u);
    // The nameless league contributes an empty string. Leaving it out would shift "东岸联赛" to index
    // 1, where it would stand for the wrong league.
    EXPECT_EQ(menu->itemAllNames, (std::vector<std::string>{"星河联赛", "", "东岸联赛"}));
    const auto nameless = (*menu->itemLeagueList)[1];
    EXPECT_EQ(nameless->infoLabel, "无名");
    EXPECT_FALSE(nameless->infoName) << "a value that is not text leaves the field absent";
    EXPECT_EQ((*menu->itemLeagueList)[0]->infoURL, "http://a/1.html");
    const auto noList = (*menu->itemLeagueList)[2];
    // A `list` that is text counts as no list, so the optional is empty and the league itself
    // survives.
    EXPECT_FALSE(noList->infoList);
    EXPECT_TRUE(noList->infoListName.empty());
}

TEST(RankingMenuRecords, MenuWithoutLeagueListHasNamesButNoLeagues) {
    // The null value stands for a missing key here, followed by a key holding text and one holding
    // an object. In these cases the league list is absent, not merely empty.
    for (const fnd::Json& league : {fnd::Json(), fnd::Json("x"), fnd::Json::object()}) {
        fnd::Json json = fnd::Json::object();
        if (!league.is_null()) json["league"] = league;
        const auto menu = menuOf(json);
        EXPECT_FALSE(menu->itemLeagueList) << league.dump();
        EXPECT_TRUE(menu->itemAllNames.empty());
    }
    const auto notObject = menuOf(fnd::Json::array());
    EXPECT_FALSE(notObject->itemLeagueList);
    EXPECT_EQ(notObject->itemImportant, 0);
}

TEST(RankingMenuRecords, RankingsCarryTheirLeagueNameAndAnEmptyAddressWhenNoneIsText) {
    // One of the four list entries is text and is dropped. The last entry has a number as its
    // address and no name, so it is kept with an empty address and an empty name.
    const auto menu = menuOf({{"league",
                               {{{"name", "CBA联赛"},
                                 {"list",
                                  {{{"name", "积分榜"}, {"url", "http://a/t.json"}, {"model", "list"}},
                                   {{"name", "得分榜"}, {"model", "list"}},
                                   "skipped",
                                   {{"url", 12}, {"model", "grid"}, {"type", "1"}}}}}}}});
    const auto league = (*menu->itemLeagueList)[0];
    ASSERT_TRUE(league->infoList);
    ASSERT_EQ(league->infoList->size(), 3u);
    EXPECT_EQ(league->infoListName, (std::vector<std::string>{"积分榜", "得分榜", ""}));
    const auto& list = *league->infoList;
    // The league name is copied down into the ranking, so a ranking can be handled without its
    // league at hand.
    EXPECT_EQ(list[0]->infoLeagueName, "CBA联赛");
    EXPECT_TRUE(list[0]->isLoadable());
    EXPECT_EQ(list[1]->infoUrl, "");
    EXPECT_FALSE(list[1]->isLoadable()) << "a ranking without an address is never requested";
    EXPECT_EQ(list[2]->infoUrl, "");
    EXPECT_EQ(list[2]->infoType, "1");
    EXPECT_FALSE(list[2]->isLoadable());
}

TEST(RankingMenuRecords, RankingDataKeepsValuesAsReceived) {
    // These braces hold only name-value pairs, so `list` becomes one JSON object rather than an
    // array of rows.
    const auto single = ZRankModuleNBA::modelObjectWithDictionary(
        {{"title", "得分榜"}, {"list", {{"order", 1}, {"name", "李明"}, {"average", 28.5}, {"stat", nullptr}}}});
    EXPECT_EQ(single->title, fnd::Json("得分榜"));
    ASSERT_TRUE(single->list);
    ASSERT_EQ(single->list->size(), 1u) << "a single row object gives one row";
    const auto& row = *single->list->front();
    EXPECT_EQ(row.order, fnd::Json(1)) << "numbers stay numbers";
    EXPECT_EQ(row.average, fnd::Json(28.5));
    EXPECT_FALSE(row.stat) << "a JSON null leaves the field absent";
    // Fields keep their JSON type, and conversion to text happens only in `displayText`, where an
    // absent field becomes an empty string.
    EXPECT_EQ(row.displayText("average"), "28.5");
    EXPECT_EQ(row.displayText("stat"), "");

    const auto mixed = ZRankModuleNBA::modelObjectWithDictionary(
        {{"title", nullptr}, {"list", {{{"team", "海城飞鲨"}}, "skip", {{"team", "云岭雪豹"}}}}});
    EXPECT_FALSE(mixed->title);
    ASSERT_EQ(mixed->list->size(), 2u);
    EXPECT_EQ(mixed->list->at(1)->team, fnd::Json("云岭雪豹"));
    // The two malformed inputs differ: an object whose `list` is text gives a list that is present
    // but empty, while a root that isn't an object gives no list at all.
    EXPECT_TRUE(ZRankModuleNBA::modelObjectWithDictionary({{"list", "x"}})->list->empty());
    EXPECT_FALSE(ZRankModuleNBA::modelObjectWithDictionary("x")->list);
}

}  // namespace
