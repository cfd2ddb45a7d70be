/*
 * Maps a team row between JSON and its fields through one table of key and member-pointer pairs.
 * Reading, writing and comparing all loop over that table, so a new field needs a declaration in
 * the header and one entry here, and a field left out of the table would be neither read, written
 * nor compared.
 */
#include "stats/FBYingChaoData.h"

#include "platform/foundation/format/StringWithFormat.h"
#include "stats/RankingRecordReading.h"

#include <array>
#include <utility>

namespace {

using Member = std::optional<fnd::Json> FBYingChaoData::*;
using D = FBYingChaoData;

// The size must equal the number of entries. Too many entries do not compile, but a size that is
// too large compiles and leaves null keys and null member pointers for the loops to use.
constexpr std::array<std::pair<const char*, Member>, 31> kFields{{
    {"team_order", &D::teamOrder},       {"team_id", &D::teamId},
    {"team_cn", &D::teamCn},             {"logo", &D::logo},
    {"league_id", &D::leagueId},         {"opta_id", &D::optaId},
    {"sl_id", &D::slId},                 {"group", &D::group},
    {"count", &D::count},                {"win", &D::win},
    {"draw", &D::draw},                  {"lose", &D::lose},
    {"goal", &D::goal},                  {"truegoal", &D::truegoal},
    {"losegoal", &D::losegoal},          {"score", &D::score},
    {"man_ctrl", &D::manCtrl},           {"home_win", &D::homeWin},
    {"home_draw", &D::homeDraw},         {"home_lose", &D::homeLose},
    {"home_goal", &D::homeGoal},         {"home_truegoal", &D::homeTruegoal},
    {"home_losegoal", &D::homeLosegoal}, {"home_score", &D::homeScore},
    {"away_win", &D::awayWin},           {"away_draw", &D::awayDraw},
    {"away_lose", &D::awayLose},         {"away_goal", &D::awayGoal},
    {"away_truegoal", &D::awayTruegoal}, {"away_losegoal", &D::awayLosegoal},
    {"away_score", &D::awayScore},
}};

}  // namespace

std::shared_ptr<FBYingChaoData> FBYingChaoData::modelObjectWithDictionary(const fnd::Json& dict) {
    return RankingRecordReading::buildRecord<FBYingChaoData>(dict);
}

void FBYingChaoData::initWithDictionary(const fnd::Json& dict) {
    if (!dict.is_object()) return;
    // Assigns every listed field, so reading into a used record also clears the fields whose keys
    // are now missing.
    for (const auto& [key, member] : kFields) this->*member = RankingRecordReading::objectOrNilForKey(key, dict);
}

fnd::Json FBYingChaoData::dictionaryRepresentation() const {
    fnd::Json dictionary = fnd::Json::object();
    for (const auto& [key, member] : kFields) {
        // Leaving the key out, instead of writing a null, keeps an absent field absent in the
        // written form.
        if (this->*member) dictionary[key] = *(this->*member);
    }
    return dictionary;
}

std::string FBYingChaoData::description() const { return fnd::stringWithFormat("%@", dictionaryRepresentation()); }

std::shared_ptr<FBYingChaoData> FBYingChaoData::decode(const fnd::Json& dictionary) {
    return dictionary.is_object() ? modelObjectWithDictionary(dictionary) : nullptr;
}

bool FBYingChaoData::operator==(const FBYingChaoData& other) const {
    for (const auto& [key, member] : kFields) {
        // Compares the stored JSON, type included: a number 3 and a text "3" differ, and so do an
        // absent and a present field.
        if (this->*member != other.*member) return false;
    }
    return true;
}
