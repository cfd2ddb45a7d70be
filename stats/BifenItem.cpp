/*
 * Fills the score-by-period record from one reply: the envelope from the top level, everything
 * else from its "data" member. A value that is missing or of the wrong kind becomes an empty text
 * or 0, so even a reply without data leaves a readable record. The number of periods is derived
 * last, from both score lists.
 */
#include "stats/BifenItem.h"

#include "platform/foundation/Json.h"
#include "stats/BifenReading.h"

#include <algorithm>

namespace {

using bifen_reading::member;
using bifen_reading::strippedText;

std::vector<std::optional<std::string>> scoreList(const fnd::Json& value) {
    std::vector<std::optional<std::string>> scores;
    if (!value.is_array()) return scores;
    for (const auto& entry : value) {
        // An unusable entry keeps its place as none, because the index stands for the period:
        // dropping the second of four would move the third and fourth forward.
        scores.push_back(entry.is_string() ? std::optional<std::string>(entry.get<std::string>()) : std::nullopt);
    }
    return scores;
}

// 1 + the index of the last score that is a text other than "0"; 0 when there is none.
std::int64_t periodsPlayed(const std::vector<std::optional<std::string>>& scores) {
    // Walks back from the end with i one past the index, so the unsigned counter stops at 0
    // without wrapping. For "25", "30", "0", "0" it returns 2; for five scores followed by one "0"
    // it returns 5.
    for (std::size_t i = scores.size(); i > 0; --i) {
        if (scores[i - 1] && *scores[i - 1] != "0") return static_cast<std::int64_t>(i);
    }
    return 0;
}

}  // namespace

void BifenItem::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    readEnvelope(dic, true);
    // When "data" is absent this is JSON null, and the lookups below then yield null as well.
    const auto& data = member(dic, "data");
    const std::pair<std::string BifenItem::*, const char*> texts[] = {
        {&BifenItem::itemTeam1, "Team1"},
        {&BifenItem::itemTeam2, "Team2"},
        {&BifenItem::itemTeam1ScoreTotal, "Score1"},
        {&BifenItem::itemTeam2ScoreTotal, "Score2"},
        {&BifenItem::itemState, "date"},
        {&BifenItem::itemStatusStr, "period_cn"},
        {&BifenItem::full_timeouts_1, "full_timeouts_1"},
        {&BifenItem::full_timeouts_2, "full_timeouts_2"},
        {&BifenItem::short_timeouts_1, "short_timeouts_1"},
        {&BifenItem::short_timeouts_2, "short_timeouts_2"},
        {&BifenItem::team_fouls_1, "team_fouls_1"},
        {&BifenItem::team_fouls_2, "team_fouls_2"},
        {&BifenItem::status_cn, "status_cn"},
    };
    for (const auto& [field, key] : texts) this->*field = strippedText(member(data, key));
    itemTeam1ScoreS = scoreList(member(data, "team1_scores"));
    itemTeam2ScoreS = scoreList(member(data, "team2_scores"));
    itemStatus = bifen_reading::integer(member(data, "status"));
    period = bifen_reading::integer(member(data, "period"));
    // Counted once both lists are in.
    itemPartNum = std::max<std::int64_t>({periodsPlayed(itemTeam1ScoreS), periodsPlayed(itemTeam2ScoreS), 4});
}
