/*
 * Turns the JSON of a match's statistics into a module with up to two team items. The module reads
 * its own numbers, then takes the two members of "data", using each key as a team id and each
 * value as that team's statistics. An item reads its texts through a table of member pointers and
 * keys, plus two figures kept as integers. Host and visit stand here for the first and last member
 * as iterated, not for a checked home side; FootballTongjiCell compares infoVisitID with the home
 * id and swaps them if needed.
 */
#include "stats/FootballTongjiModule.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"
#include "stats/FootballReading.h"

#include <utility>

using bifen_reading::member;

namespace {

// A team whose value is not an object stays absent instead of becoming an item with empty fields.
std::optional<FootballTongjiItem> teamOf(const fnd::Json& value) {
    if (!value.is_object()) return std::nullopt;
    return *BaseObject::create<FootballTongjiItem>(value);
}

}  // namespace

void FootballTongjiItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    using Item = FootballTongjiItem;
    const std::pair<std::optional<std::string> Item::*, const char*> texts[] = {
        {&Item::infoID, "id"},
        {&Item::infoMatch_ID, "match_id"},
        {&Item::infoTeam_ID, "team_id"},
        {&Item::infoTotal_scoring_att, "total_scoring_att"},
        {&Item::infoOntarget_scoring_att, "ontarget_scoring_att"},
        {&Item::infoPost_scoring_att, "post_scoring_att"},
        {&Item::infoAtt_post_high, "att_post_high"},
        {&Item::infoTotal_through_ball, "total_through_ball"},
        {&Item::infoFk_foul_won, "fk_foul_won"},
        {&Item::infoFk_foul_lost, "fk_foul_lost"},
        {&Item::infoWon_corners, "won_corners"},
        {&Item::infoTotal_throws, "total_throws"},
        {&Item::infoTotal_offside, "total_offside"},
        {&Item::infoPossession_percentage, "possession_percentage"},
        {&Item::infoTotal_long_balls, "total_long_balls"},
        {&Item::infoAccurate_pass, "accurate_pass"},
        {&Item::infoTotal_pass, "total_pass"},
        {&Item::infoAccurate_cross, "accurate_cross"},
        {&Item::infoTotal_cross, "total_cross"},
        {&Item::infoWon_tackle, "won_tackle"},
        {&Item::infoTotal_tackle, "total_tackle"},
        {&Item::infoAerial_won, "aerial_won"},
        {&Item::infoAerial_lost, "aerial_lost"},
        {&Item::infoModify_time, "modify_time"},
        {&Item::infoPass_percentage, "pass_percentage"},
        {&Item::infoCross_percentage, "cross_percentage"},
        {&Item::infoTackle_percentage, "tackle_percentage"},
        {&Item::infoAerial_percentage, "aerial_percentage"},
        // The key has the letter l where the field has the digit one.
        {&Item::infoS1_team_ID, "sl_team_id"},
        {&Item::infoGoals, "goals"},
        {&Item::infoRed, "red"},
        {&Item::infoYellow2, "yellow2"},
        {&Item::infoYellow, "yellow"},
    };
    // Numbers are accepted as well as strings, so a count of 12 and a count of "12" both end as
    // the text "12". A new figure kept as text needs just a field and a line in the table.
    for (const auto& [field, key] : texts) this->*field = football_reading::textOfAny(member(dic, key));
    infoPost_door = bifen_reading::integer(member(dic, "post_door"));
    infoMistarget_socring_att = bifen_reading::integer(member(dic, "mistarget_scoring_att"));
}

void FootballTongjiModule::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    const auto& id = member(dic, "id");
    // The id is read when it is a number; in another form infoID keeps its value, 0 on a new
    // module.
    if (id.is_number()) infoID = bifen_reading::integer(id);
    infoCode = bifen_reading::integer(member(dic, "code"));
    // Exactly two teams, keyed by their ids; anything else gives no team data.
    const auto& data = member(dic, "data");
    // By now infoID and infoCode may be set, so a module without team data can still carry them.
    if (!data.is_object() || data.size() != 2) return;
    const auto first = data.begin();
    // The size check above guarantees that this is a different member from the first; on an empty
    // object, stepping back from the end would be invalid.
    const auto last = std::prev(data.end());
    infoHostItem = teamOf(first.value());
    infoVisitItem = teamOf(last.value());
    // The key is a plain string, so it is wrapped as a JSON value to go through the same integer
    // reader: "34" gives 34. The id is set even when the team's item is absent.
    infoHostID = bifen_reading::integer(fnd::Json(first.key()));
    infoVisitID = bifen_reading::integer(fnd::Json(last.key()));
}
