/*
 * Fills a player ranking from a reply: three values stay raw JSON, while the player list goes
 * through objectEntries. A non-object input returns early and leaves all four fields untouched.
 */
#include "stats/FBYingChaoPlayer.h"

#include "stats/RankingRecordReading.h"

std::shared_ptr<FBYingChaoPlayer> FBYingChaoPlayer::modelObjectWithDictionary(const fnd::Json& dict) {
    return RankingRecordReading::buildRecord<FBYingChaoPlayer>(dict);
}

void FBYingChaoPlayer::initWithDictionary(const fnd::Json& dict) {
    if (!dict.is_object()) return;
    league = RankingRecordReading::objectOrNilForKey("league", dict);
    type = RankingRecordReading::objectOrNilForKey("type", dict);
    items = RankingRecordReading::objectOrNilForKey("items", dict);
    playerlist = RankingRecordReading::objectEntries(RankingRecordReading::objectOrNilForKey("playerlist", dict));
}
