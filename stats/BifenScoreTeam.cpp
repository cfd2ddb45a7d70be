/*
 * Reads the extras of both teams from one reply. BifenScoreTeam takes the envelope and passes each
 * side under "data" to a helper that builds a ZScoreTeam, or nothing when the side is not an
 * object.
 */
#include "stats/BifenScoreTeam.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"

namespace {

using bifen_reading::member;

// An empty result means the side was not sent as an object; a side sent as an empty object still
// gives a team, with zeros and empty texts.
std::optional<ZScoreTeam> teamOf(const fnd::Json& side) {
    if (!side.is_object()) return std::nullopt;
    return *BaseObject::create<ZScoreTeam>(side);
}

}  // namespace

void ZScoreTeam::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    // Keys follow the reply's spelling, which can differ from the field's: infoDisqualfications is
    // filled from "disqualifications".
    const std::pair<std::int64_t ZScoreTeam::*, const char*> numbers[] = {
        {&ZScoreTeam::infoTeamID, "team_id"},
        {&ZScoreTeam::infoScore, "score"},
        {&ZScoreTeam::infoTeam_fouls, "team_fouls"},
        {&ZScoreTeam::infoFast_points, "fast_points"},
        {&ZScoreTeam::infoPoints_paint, "points_paint"},
        {&ZScoreTeam::infoOff_turnovers, "off_turnovers"},
        {&ZScoreTeam::infoBiggest, "biggest"},
        {&ZScoreTeam::infoTec_fouls, "tec_fouls"},
        {&ZScoreTeam::infoDisqualfications, "disqualifications"},
        {&ZScoreTeam::infoEjections, "ejections"},
        {&ZScoreTeam::infoFlag, "flag"},
    };
    for (const auto& [field, key] : numbers) this->*field = bifen_reading::integer(member(dic, key));
    const std::pair<std::string ZScoreTeam::*, const char*> texts[] = {
        {&ZScoreTeam::infoColor, "color"},
        {&ZScoreTeam::infoArea, "area"},
        {&ZScoreTeam::infoFull_timeouts, "full_timeouts"},
        {&ZScoreTeam::infoShort_timeouts, "short_timeouts"},
        {&ZScoreTeam::infoTeam_name, "team_name"},
    };
    // The timeouts are among the values read as text only, so a JSON number there leaves the field
    // empty.
    for (const auto& [field, key] : texts) this->*field = bifen_reading::text(member(dic, key));
}

void BifenScoreTeam::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    readEnvelope(dic, false);
    const auto& data = member(dic, "data");
    // Both fields are assigned on every read that gets this far, so a side absent now also clears
    // an earlier value.
    itemHost = teamOf(member(data, "host"));
    itemVisit = teamOf(member(data, "guest"));
}
