// The football statistics records read from the match-data host's match-info, statistics,
// events and line-up files.

#include "platform/foundation/Json.h"
#include "stats/FootballItem.h"
#include "stats/FootballLiveUpModule.h"
#include "stats/FootballTimeLineModule.h"
#include "stats/FootballTongjiModule.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// Names, team ids and scores are kept only when they come as texts, while the code and the status
// are turned from text into numbers.
TEST(FootballRecordsTest, MatchInfoKeepsTextsOnly) {
    const auto item = BaseObject::create<FootballItem>(Json::parse(R"({"id":"77","code":"12","status":"error",
        "data":{"Team1":"江东流星","Team2":"松原铁卫","Team1Id":"101","Team2Id":102,"status":"3","Score1":2,
                "period_cn":"下半场"}})"));
    EXPECT_EQ(item->infoID, "77");
    // The text "12" is converted to the number 12.
    EXPECT_EQ(item->infoCode, 12);
    EXPECT_EQ(item->infoTeam1, "江东流星");
    EXPECT_EQ(item->infoTeam1_ID, "101");
    EXPECT_FALSE(item->infoTeam2_ID);  // a number id is not kept
    // The score 2 is a number in the reply, so it is left out by the same rule as the team id
    // above.
    EXPECT_FALSE(item->infoScore1);
    // Taken from the status inside data, "3"; the outer status "error" plays no part in it.
    EXPECT_EQ(item->infoStatuss, 3);
    EXPECT_EQ(item->infoPeriod_cn, "下半场");
    // With a list where the data object belongs, the item is still created and simply has no team
    // names.
    EXPECT_FALSE(BaseObject::create<FootballItem>(Json::parse(R"({"data":[]})"))->infoTeam1);
}

// Team records are read only from an object with two entries. Their keys become the team ids, the
// first for the host and the second for the visitor.
TEST(FootballRecordsTest, StatisticsNeedExactlyTwoTeams) {
    // Mixes the value types on purpose: a number for a text field, a text for a number field, and
    // a null. The checks at the end of the test show what becomes of each.
    const Json team{{"total_scoring_att", 9}, {"possession_percentage", "55%"}, {"post_door", "3"},
                    {"mistarget_scoring_att", 4}, {"sl_team_id", 101}, {"red", nullptr}};
    struct Case {
        const char* name;
        Json data;
        bool teams;
    };
    // Too few, right, too many, and two teams without ids. In all but the second case both items
    // stay empty and both ids stay 0.
    const Case cases[] = {
        {"one", Json{{"101", team}}, false},
        {"two", Json{{"101", team}, {"102", team}}, true},
        {"three", Json{{"101", team}, {"102", team}, {"103", team}}, false},
        {"a list", Json::array({team, team}), false},
    };
    for (const auto& c : cases) {
        const auto module = BaseObject::create<FootballTongjiModule>(Json{{"id", 5}, {"code", 2}, {"data", c.data}});
        // The id is read even when the teams are refused, so it says nothing about whether there
        // are statistics.
        EXPECT_EQ(module->infoID, 5) << c.name;
        EXPECT_EQ(module->infoHostItem.has_value(), c.teams) << c.name;
        EXPECT_EQ(module->infoVisitItem.has_value(), c.teams) << c.name;
        EXPECT_EQ(module->infoHostID, c.teams ? 101 : 0) << c.name;
        EXPECT_EQ(module->infoVisitID, c.teams ? 102 : 0) << c.name;
    }
    // Two entries pass the count, but each one must also be an object. The text under "102" leaves
    // the visitor empty without costing the host its record.
    const auto module = BaseObject::create<FootballTongjiModule>(
        Json{{"id", "5"}, {"data", Json{{"101", team}, {"102", "not a team"}}}});
    EXPECT_EQ(module->infoID, 0);  // a text id is ignored
    ASSERT_TRUE(module->infoHostItem);
    EXPECT_FALSE(module->infoVisitItem);
    const auto& host = *module->infoHostItem;
    // The number 9 becomes the text "9", and the team id 101 below likewise becomes "101".
    EXPECT_EQ(host.infoTotal_scoring_att, "9");
    EXPECT_EQ(host.infoPossession_percentage, "55%");
    // Here the conversion runs the other way, from the text "3" to the number 3.
    EXPECT_EQ(host.infoPost_door, 3);
    EXPECT_EQ(host.infoMistarget_socring_att, 4);
    EXPECT_EQ(host.infoS1_team_ID, "101");
    // A null in the file counts as no value, not as zero.
    EXPECT_FALSE(host.infoRed);
}

// The icon follows from the event's Chinese kind. A text that is not known gets the "unknown"
// icon, whereas a kind that is absent or not a text gets no icon at all.
TEST(FootballRecordsTest, EventsAndTheirIcons) {
    struct Case {
        Json kind;
        std::optional<std::string> icon;
    };
    const Case cases[] = {
        {Json("黄牌2"), "football_event_yellow"},     {Json("两黄牌下"), "football_event_red_yellow"},
        {Json("进球"), "football_event_gaol"},        {Json("射门被后卫挡出"), "football_event_pujiu"},
        {Json("受伤下"), "football_event_hurt"},      {Json("角球"), "football_event_unknown"},
        {Json(), std::nullopt},                      {Json(7), std::nullopt},
    };
    for (const auto& c : cases) {
        Json event{{"time", 45}, {"event_code", 7}, {"Info", "进球！"}, {"sl_team_id", "101"}};
        // A null kind stands for a reply without the key, so the key is left out rather than set
        // to null.
        if (!c.kind.is_null()) event["event_code_cn"] = c.kind;
        // The second list entry, "x", is not an object and is skipped, which is why one item is
        // expected. Unlike in the statistics, the id is accepted as a text here: "9" gives 9.
        const auto module = BaseObject::create<FootballTimeLineModule>(Json{{"id", "9"}, {"data", Json::array({event, "x"})}});
        ASSERT_TRUE(module->infoDataList) << c.kind;
        ASSERT_EQ(module->infoDataList->size(), 1u);
        const auto& item = module->infoDataList->front();
        EXPECT_EQ(item.infoEventImageString, c.icon) << c.kind;
        EXPECT_EQ(item.infoTime, "45");
        EXPECT_EQ(item.infoEvent_code, "7");
        EXPECT_EQ(item.infoS1_team_ID, "101");
        EXPECT_EQ(module->infoID, 9);
    }
    // An object in place of the list leaves the list unset, which is different from an empty list.
    EXPECT_FALSE(BaseObject::create<FootballTimeLineModule>(Json{{"data", {{"a", 1}}}})->infoDataList);
}

// Substitutes are moved behind all other players and the file's order is kept within each group. C
// has no status and counts as a starter, so A, B, C becomes A, C, B.
TEST(FootballRecordsTest, LineUpsPutStartersFirst) {
    const Json data{{"101", Json::array({{{"player_name_cn", "A"}, {"status_cn", "首发"}},
                                         {{"player_name_cn", "B"}, {"status_cn", "替补"}},
                                         {{"player_name_cn", "C"}}})},
                    {"102", Json::array({{{"player_name_cn", "D"}, {"shirt_number", 9}}})}};
    FootballLiveUpModule module;
    // The caller's team ids pick the two lists out of data, so they have to match its keys.
    module.initContentWithDic(Json{{"id", 3}, {"code", 17}, {"formation", "4-4-2"}, {"data", data}}, "101", "102");
    ASSERT_TRUE(module.infoHostList);
    std::vector<std::string> names;
    for (const auto& player : *module.infoHostList) names.push_back(player.itemPlayer_name_cn.value_or(""));
    EXPECT_EQ(names, (std::vector<std::string>{"A", "C", "B"}));
    ASSERT_TRUE(module.infoVisitList);
    // The shirt number 9 is a number in the file, and only a text is kept.
    EXPECT_FALSE(module.infoVisitList->front().itemShirt_number);
    // Only the digits before the first dash are read, so "4-4-2" gives 4; the pitch needs the
    // formation as a plain number such as 442.
    EXPECT_EQ(module.formation, 4);
    EXPECT_EQ(module.infoCode, "17");
    EXPECT_EQ(module.infoHostID, 101);

    FootballLiveUpModule other;
    // No key matches 201 or 202, so both lists stay unset, and without a formation in the reply
    // the value is 0.
    other.initContentWithDic(Json{{"data", data}}, "201", "202");
    EXPECT_FALSE(other.infoHostList);
    EXPECT_FALSE(other.infoVisitList);
    EXPECT_EQ(other.formation, 0);
}

}  // namespace
