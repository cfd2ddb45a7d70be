// The basketball statistics records read from the match-data host's replies.

#include "platform/foundation/Json.h"
#include "stats/BIfenScoreRank.h"
#include "stats/BIfenStateTeam.h"
#include "stats/BifenItem.h"
#include "stats/BifenOnCourt.h"
#include "stats/BifenPlayerItem.h"
#include "stats/BifenScoreTeam.h"
#include "stats/BifenTongjiConstant.h"

#include <gtest/gtest.h>

namespace {

using fnd::Json;

// Wraps the content in the envelope the records expect. Tests that care only about the content
// leave code and id at their defaults.
Json reply(Json data, Json code = 17, Json id = "f1") { return Json{{"id", id}, {"code", code}, {"data", data}}; }

TEST(BifenRecordsTest, KindNames) {
    // Six kinds are numbered from 0 to 5; a number on either side of that range gives an empty
    // name, not an error.
    const std::pair<std::int64_t, std::string> cases[] = {{0, "bifen"},      {1, "player"},     {2, "score_team"},
                                                           {3, "score_rank"}, {4, "stats_team"}, {5, "roster_oncourt"},
                                                           {6, ""},           {-1, ""}};
    for (const auto& [kind, name] : cases) EXPECT_EQ(BifenTongjiConstant::getTongjiStrWithType(kind), name) << kind;
}

TEST(BifenRecordsTest, PeriodsToShowCountTextScoresOnly) {
    // The result starts from four periods and grows with the longer of the two lists: one text
    // against five gives 5. Six numbers still give 4, since only texts are counted.
    struct Case {
        const char* name;
        Json team1;
        Json team2;
        std::int64_t parts;
    };
    // Braces around plain values make a JSON list, while braces around a key and a value make an
    // object. That is why the last case counts as "not lists".
    const Case cases[] = {
        {"four quarters", Json{"25", "30", "0", "0"}, Json{"20", "28", "0", "0"}, 4},
        {"a fifth period in the first list", Json{"25", "30", "0", "0", "12"}, Json{"20", "28", "0", "0"}, 5},
        {"a fifth period in the second list", Json{"25"}, Json{"20", "28", "0", "0", "12"}, 5},
        {"numbers never count", Json{25, 30, 22, 19, 12, 8}, Json{"20"}, 4},
        {"a sixth period", Json{"1", "2", "3", "4", "5", "6"}, Json::array(), 6},
        {"missing lists", Json(), Json(), 4},
        {"not lists", Json("25,30"), Json{{"a", "1"}}, 4},
    };
    for (const auto& c : cases) {
        Json data = Json::object();
        // A null side stands for a missing key here, so nothing is written for it.
        if (!c.team1.is_null()) data["team1_scores"] = c.team1;
        if (!c.team2.is_null()) data["team2_scores"] = c.team2;
        const auto item = BaseObject::create<BifenItem>(reply(data));
        EXPECT_EQ(item->itemPartNum, c.parts) << c.name;
        // The stored list keeps the length of the raw one, even when its numbers are not counted
        // as periods. Anything that is no list is stored as empty.
        EXPECT_EQ(item->itemTeam1ScoreS.size(), c.team1.is_array() ? c.team1.size() : 0u) << c.name;
    }
    // Number entries stay in the list, without a text.
    const auto numbers = BaseObject::create<BifenItem>(reply({{"team1_scores", Json{25, "30"}}}));
    ASSERT_EQ(numbers->itemTeam1ScoreS.size(), 2u);
    // The empty place matters: it keeps "30" at index 1, so an index still points to the same
    // period as in the reply.
    EXPECT_FALSE(numbers->itemTeam1ScoreS[0]);
    EXPECT_EQ(numbers->itemTeam1ScoreS[1], "30");
}

TEST(BifenRecordsTest, EnvelopeCodeAndId) {
    struct Case {
        const char* name;
        Json code;
        std::int64_t expected;
    };
    // Text is read up to the first character that is no digit, so "17abc" gives 17. A fraction is
    // cut off, a number too large stops at the 64-bit maximum, and whatever holds no number gives
    // 0.
    const Case cases[] = {{"absent", Json(), 0},          {"null", Json(nullptr), 0},
                          {"text", Json("17"), 17},       {"number", Json(17), 17},
                          {"text with more", Json("17abc"), 17}, {"no number", Json("abc"), 0},
                          {"fraction", Json(17.9), 17},  {"beyond 64 bits", Json(1e30), INT64_MAX},
                          {"list", Json::array({17}), 0}};
    for (const auto& c : cases) {
        Json whole{{"id", 5}, {"data", {{"Team1", "甲"}}}};
        // Json() and Json(nullptr) are the same value, so only the case name tells a missing key
        // from a key that holds null.
        if (!c.code.is_null() || std::string(c.name) == "null") whole["code"] = c.code;
        EXPECT_EQ(BaseObject::create<BifenItem>(whole)->itemCode, c.expected) << c.name;
        // The same envelope goes through a second record kind, because both must read the code by
        // the same rules.
        EXPECT_EQ(BaseObject::create<BIfenScoreRank>(whole)->itemCode, c.expected) << c.name;
    }
    // "bifen" and "player" take a number id as its text; the other kinds only a text.
    const Json numberId{{"id", 5}, {"code", 1}, {"data", {{"host", Json::object()}}}};
    EXPECT_EQ(BaseObject::create<BifenItem>(numberId)->itemID, "5");
    EXPECT_EQ(BaseObject::create<BifenPlayerItem>(numberId)->itemID, "5");
    EXPECT_EQ(BaseObject::create<BifenScoreTeam>(numberId)->itemID, "");
    EXPECT_EQ(BaseObject::create<BIfenScoreRank>(numberId)->itemID, "");
}

TEST(BifenRecordsTest, ScoreByPeriodFields) {
    const auto item = BaseObject::create<BifenItem>(reply({{"Team1", "海城飞鲨"},
                                                           {"Team2", "云岭雪豹"},
                                                           {"Score1", 88},
                                                           {"Score2", "79"},
                                                           {"status", "3"},
                                                           {"period", -1},
                                                           {"period_cn", "完场"},
                                                           {"full_timeouts_1", 2},
                                                           {"team_fouls_2", nullptr},
                                                           {"status_cn", Json::array()}}));
    EXPECT_EQ(item->itemTeam1, "海城飞鲨");
    // Totals end up as text whichever form they came in: the number 88 and the text "79" are both
    // accepted.
    EXPECT_EQ(item->itemTeam1ScoreTotal, "88");
    EXPECT_EQ(item->itemTeam2ScoreTotal, "79");
    EXPECT_EQ(item->itemStatus, 3);
    // Negative periods are kept as they are, not raised to zero.
    EXPECT_EQ(item->period, -1);
    // The status text comes from "period_cn". The separate "status_cn" is a list in this reply and
    // so yields an empty text below.
    EXPECT_EQ(item->itemStatusStr, "完场");
    EXPECT_EQ(item->full_timeouts_1, "2");
    EXPECT_EQ(item->team_fouls_2, "");
    EXPECT_EQ(item->status_cn, "");
    // Anything but an object leaves every field at its start.
    for (const Json& notObject : {Json::array(), Json("x"), Json()}) {
        // Creation still returns a record for a list, a text or null, so a caller gets default
        // values and not a null pointer.
        const auto empty = BaseObject::create<BifenItem>(notObject);
        EXPECT_EQ(empty->itemCode, 0);
        EXPECT_TRUE(empty->itemTeam1.empty());
    }
}

TEST(BifenRecordsTest, BoxScoreSides) {
    const Json data{{"host",
                     {{"team_id", 7},
                      {"team_name_cn", "海城飞鲨"},
                      {"on", Json::array({Json{{"player_id", 23}, {"player_name_cn", "林一"}, {"position", "首发"},
                                               {"off+def", "7"}, {"points", 21}},
                                          "skipped", Json::array(), Json{{"player_name_cn", "王二"}}})},
                      {"total", {{"points", "88"}, {"off+def", 40}, {"field", "33-70"}, {"three", 9}}}}},
                    {"guest", {{"team_name_cn", "云岭雪豹"}}}};
    const auto box = BaseObject::create<BifenPlayerItem>(reply(data));
    EXPECT_EQ(box->itemIDHost, "7");
    EXPECT_EQ(box->itemNameHost, "海城飞鲨");
    // Four elements go in and two come out: the text and the empty list are dropped, which moves
    // 王二 from index 3 to index 1.
    ASSERT_EQ(box->itemPlayerInfoListHost.size(), 2u);
    const auto& first = box->itemPlayerInfoListHost[0];
    // Player fields are kept as text, so the numbers 23 and 21 become "23" and "21".
    EXPECT_EQ(first.infoPlayerID, "23");
    EXPECT_EQ(first.infoPlayerNameCN, "林一");
    EXPECT_EQ(first.infoPlayerOffAndDef, "7");
    EXPECT_EQ(first.infoPlayerPoints, "21");
    EXPECT_EQ(box->itemPlayerInfoListHost[1].infoPlayerNameCN, "王二");
    // Totals may be missing, so their presence has to be established before they are read.
    ASSERT_TRUE(box->itemTotalHost);
    // In the totals the counts go the other way from the player fields: the text "88" becomes the
    // number 88. Shooting figures such as "33-70" remain text.
    EXPECT_EQ(box->itemTotalHost->infoPoints, 88);
    EXPECT_EQ(box->itemTotalHost->infoOffDef, 40);
    EXPECT_EQ(box->itemTotalHost->infoField, "33-70");
    EXPECT_EQ(box->itemTotalHost->infoThree, "");  // a number is no text here
    // A side without "on" has an empty list and no totals.
    EXPECT_EQ(box->itemNameGuest, "云岭雪豹");
    EXPECT_TRUE(box->itemPlayerInfoListGuest.empty());
    // Missing totals stay unset, which keeps them apart from totals that are all zero.
    EXPECT_FALSE(box->itemTotalVisit);
}

TEST(BifenRecordsTest, ExtrasOfBothSides) {
    const auto extras = BaseObject::create<BifenScoreTeam>(reply(
        {{"host", {{"fast_points", "12"}, {"disqualifications", 1}, {"flag", 2}, {"team_name", "甲"}, {"color", 5}}},
         {"guest", "not a side"}}));
    ASSERT_TRUE(extras->itemHost);
    // Counts are taken from text or number alike, "12" as well as 1.
    EXPECT_EQ(extras->itemHost->infoFast_points, 12);
    EXPECT_EQ(extras->itemHost->infoDisqualfications, 1);
    EXPECT_EQ(extras->itemHost->infoFlag, 2);
    EXPECT_EQ(extras->itemHost->infoTeam_name, "甲");
    // Names and colours must be text, so the number 5 leaves the colour empty.
    EXPECT_EQ(extras->itemHost->infoColor, "");
    // A side that is no object stays unset, and the other side is read regardless.
    EXPECT_FALSE(extras->itemVisit);
}

TEST(BifenRecordsTest, LeadersSkipTheTeamAndWhatIsNoEntry) {
    const Json host = Json::parse(R"({
        "team_info": {"team_id": 7, "team_name": "海城飞鲨"},
        "a": {"name": "得分", "points": 23, "player_name": "林一", "player_id": "9"},
        "b": {"name": "篮板", "points": "11", "player_name": "王二"},
        "text": "not an entry",
        "list": [1, 2],
        "c": {"name": "助攻", "points": "8", "player_name": "张三"},
        "d": {"name": "三分命中率", "points": "45%", "player_name": "李四"},
        "e": {"name": "盖帽", "points": null, "player_name": 5}
    })");
    const auto rank = BaseObject::create<BIfenScoreRank>(reply({{"host", host}, {"guest", {{"team_info", "x"}}}}));
    EXPECT_EQ(rank->itemHostTeamName, "海城飞鲨");
    EXPECT_EQ(rank->itemVisitTeamName, "");
    // Eight keys go in and five entries come out: "team_info" supplies the team name, and "text"
    // and "list" are no objects.
    ASSERT_EQ(rank->itemRankListHost.size(), 5u);
    EXPECT_EQ(rank->itemRankListHost[0].infoPoints, "23");
    // The player id is turned into a number, here from the text "9", while points go the other way
    // and end up as text.
    EXPECT_EQ(rank->itemRankListHost[0].infoPlayer_id, 9);
    EXPECT_EQ(rank->itemRankListHost[1].infoName, "篮板");  // the file's order
    EXPECT_EQ(rank->itemRankListHost[3].infoPoints, "45%");
    EXPECT_EQ(rank->itemRankListHost[4].infoPoints, "");
    // A number is not accepted as a player name, though it is for points: 5 gives an empty text
    // where 23 gave "23".
    EXPECT_EQ(rank->itemRankListHost[4].infoPlayer_name, "");
    // The guest side has only a "team_info" that is no object, so both its name and its list stay
    // empty.
    EXPECT_TRUE(rank->itemRankListVisit.empty());
    // These labels do not come from the entries: 抢断 appears without an entry of that name, and the
    // 三分命中率 entry adds no label.
    EXPECT_EQ(rank->itemScoreRankTypeList,
              (std::vector<std::string>{"得分", "篮板", "助攻", "抢断", "盖帽", "时间", "失误", "犯规"}));
    EXPECT_TRUE(BIfenScoreRank::getScoreRankList(Json("x")).empty());
    // Without content there are no labels.
    EXPECT_TRUE(BaseObject::create<BIfenScoreRank>(reply(Json::array()))->itemScoreRankTypeList.empty());

    const auto comparison = BaseObject::create<BIfenStateTeam>(
        reply({{"host", {{"team_info", {{"team_id", 7}, {"team_name", 7}}}, {"x", {{"name", "投篮命中率"}, {"points", "48%"}}}}}}));
    // A team name sent as a number is accepted and turned into text.
    EXPECT_EQ(comparison->itemHostTeamName, "7");
    ASSERT_EQ(comparison->itemStateListHost.size(), 1u);
    EXPECT_EQ(comparison->itemStateListHost[0].infoPoints, "48%");
    // One entry still comes with eight labels, so the label count says nothing about the number of
    // entries.
    EXPECT_EQ(comparison->itemStateTeamTypeList.size(), 8u);
}

TEST(BifenRecordsTest, PlayersOnCourtAsListObjectOrText) {
    struct Case {
        const char* name;
        Json side;
        std::vector<std::int64_t> ids;
    };
    // Both shapes give their players in the order they are stored, and elements that are no
    // objects (4 and "y") are skipped. In an object the keys "p1" and "p2" play no part in the
    // result. The text "23,8" is not split into ids.
    const Case cases[] = {
        {"list", Json::array({Json{{"player_id", "23"}}, 4, Json{{"player_id", 8}}}), {23, 8}},
        {"object", Json{{"p1", {{"player_id", 8}}}, {"p2", {{"player_id", 23}}}, {"x", "y"}}, {8, 23}},
        {"text", Json("23,8"), {}},
        {"absent", Json(), {}},
    };
    for (const auto& c : cases) {
        // The guest list is always there, so the content remains an object even in the case
        // without a host.
        Json data{{"guest", Json::array()}};
        if (!c.side.is_null()) data["host"] = c.side;
        const auto court = BaseObject::create<BifenOnCourt>(reply(data));
        std::vector<std::int64_t> ids;
        for (const auto& player : court->itemListHost) ids.push_back(player.infoPlayerID);
        // Whole lists are compared, so a wrong order fails just as a missing player does.
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

}  // namespace
