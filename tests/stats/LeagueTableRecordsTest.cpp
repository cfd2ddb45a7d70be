/*
 * Builds league-table records from JSON and checks what they keep: a team row, the result that
 * wraps rows with a status, the base object around that result, and a player ranking. One shared
 * row goes in through modelObjectWithDictionary; the tests then read its fields, turn the record
 * back into a dictionary, archive it and copy it. Records are compared by value, so a field lost
 * on one of these ways shows up as an inequality. The tests share only that constant row and can
 * run in any order.
 */
#include "platform/foundation/files/KeyedArchive.h"
#include "stats/FBYingChaoData.h"
#include "stats/FBYingChaoFBYingChaoBaseClass.h"
#include "stats/FBYingChaoPlayer.h"
#include "stats/FBYingChaoResult.h"
#include "stats/FBYingChaoStatus.h"

#include <gtest/gtest.h>

namespace {

// The row holds strings, one number (team_id) and one null (man_ctrl), and has no group key, so it
// covers an unusual type, a null and an absent key at once.
const fnd::Json kRow = {{"team_order", "1"}, {"team_id", 77},       {"team_cn", "江东流星"}, {"logo", "http://x/1.png"},
                        {"win", "14"},       {"draw", "3"},         {"lose", "1"},          {"truegoal", "+25"},
                        {"score", "45"},     {"home_score", "24"},  {"away_score", "21"},   {"man_ctrl", nullptr}};

TEST(LeagueTableRecords, RowsReadEveryKeyAndLeaveNullsAbsent) {
    const auto row = FBYingChaoData::modelObjectWithDictionary(kRow);
    EXPECT_EQ(row->teamCn, fnd::Json("江东流星"));
    EXPECT_EQ(row->teamId, fnd::Json(77)) << "wrong types are stored as received";
    EXPECT_EQ(row->homeScore, fnd::Json("24"));
    EXPECT_FALSE(row->manCtrl);
    EXPECT_FALSE(row->group);
    // A null is dropped rather than written back, so the round trip equals the input only once
    // man_ctrl is taken out of a copy.
    fnd::Json expected = kRow;
    expected.erase("man_ctrl");
    EXPECT_EQ(row->dictionaryRepresentation(), expected);
    EXPECT_NE(row->description().find("江东流星"), std::string::npos);
    // Input that is no dictionary still gives a record, with its fields unset; the dereference
    // relies on that.
    EXPECT_FALSE(FBYingChaoData::modelObjectWithDictionary("x")->teamCn);
}

TEST(LeagueTableRecords, ResultDataTakesAListOrASingleObject) {
    const struct {
        fnd::Json data;
        // Entries that are no dictionaries are skipped: three entries with "skip" in the middle
        // give 2 rows.
        std::size_t rows;
    } cases[] = {{fnd::Json::array({kRow, "skip", kRow}), 2}, {kRow, 1}, {"text", 0}, {nullptr, 0}};
    for (const auto& item : cases) {
        const auto result = FBYingChaoResult::modelObjectWithDictionary(
            {{"status", {{"msg", "ok"}, {"code", "200"}}}, {"data", item.data}});
        // Text or null under the data key gives an empty list, not an unset one. Only a reply that
        // is no dictionary leaves data unset, as the last check shows.
        ASSERT_TRUE(result->data);
        EXPECT_EQ(result->data->size(), item.rows) << item.data.dump();
        EXPECT_EQ(result->dictionaryRepresentation()["data"].size(), item.rows);
        // The code arrives as the text "200" and is read as a number.
        EXPECT_EQ(result->status->code, 200);
    }
    const auto single = FBYingChaoResult::modelObjectWithDictionary({{"data", kRow}});
    EXPECT_TRUE(single->dictionaryRepresentation()["data"].is_array()) << "one record, kept as a one-entry list";
    EXPECT_FALSE(FBYingChaoResult::modelObjectWithDictionary(3)->data);
}

TEST(LeagueTableRecords, ArchiveAndCopyKeepEveryFieldAndTheCodeAsANumber) {
    // A code of 0.5 would turn into 0 if any step on the way stored it as an integer.
    const auto base = FBYingChaoFBYingChaoBaseClass::modelObjectWithDictionary(
        {{"result", {{"status", {{"msg", "成功"}, {"code", 0.5}}}, {"data", fnd::Json::array({kRow, kRow})}}}});
    ASSERT_TRUE(base->result && base->result->status);
    EXPECT_EQ(base->dictionaryRepresentation()["result"]["status"]["code"], fnd::Json(0.5));

    const auto archived = fnd::KeyedArchive::archiveObject(*base, "table");
    ASSERT_TRUE(archived);
    const auto restored = fnd::KeyedArchive::unarchiveObject<FBYingChaoFBYingChaoBaseClass>(*archived, "table");
    ASSERT_TRUE(restored);
    EXPECT_TRUE(*restored == *base);
    EXPECT_EQ(restored->result->status->code, 0.5);

    const auto copied = base->copy();
    EXPECT_TRUE(*copied == *base);
    EXPECT_NE(copied->result, base->result) << "a copy holds its own records";
    // Writing through the copy proves that the nested status was copied too, and not just the
    // outer object.
    copied->result->status->code = 3;
    EXPECT_EQ(base->result->status->code, 0.5);

    const auto status = FBYingChaoStatus::modelObjectWithDictionary({{"msg", "m"}});
    EXPECT_EQ(status->code, 0) << "0 when absent";
    const auto row = FBYingChaoData::modelObjectWithDictionary(kRow);
    const auto rowBack = fnd::KeyedArchive::decodeObject<FBYingChaoData>(*fnd::KeyedArchive::encodeObject(*row));
    ASSERT_TRUE(rowBack);
    EXPECT_TRUE(*rowBack == *row);
}

TEST(LeagueTableRecords, PlayerRankingKeepsPlayersAsDictionaries) {
    const fnd::Json player = {{"name", "林远航"}, {"goal", 12}};
    const struct {
        fnd::Json list;
        // The same rule as for rows: the 1 is skipped, a lone player becomes a list of one, and
        // text gives an empty list.
        std::size_t players;
    } cases[] = {{fnd::Json::array({player, 1, player}), 2}, {player, 1}, {"x", 0}};
    for (const auto& item : cases) {
        const auto ranking =
            FBYingChaoPlayer::modelObjectWithDictionary({{"league", "银河超级联赛"}, {"items", 5}, {"playerlist", item.list}});
        ASSERT_TRUE(ranking->playerlist);
        EXPECT_EQ(ranking->playerlist->size(), item.players);
        EXPECT_EQ(ranking->items, fnd::Json(5));
    }
    EXPECT_FALSE(FBYingChaoPlayer::modelObjectWithDictionary(fnd::Json::array())->playerlist);
}

}  // namespace
