/*
 * Ties each JSON key of a match-info reply to the struct member that receives it, one table per
 * struct. The outer table places the match fields under "data", and the inner table names those
 * fields.
 */
#include "stats/QVMatchBase.h"

const fnd::ModelMap<QVMatchData>& QVMatchData::map() {
    // Built once, on the first call; later calls return a reference to the same table, so callers
    // may keep it.
    static const fnd::ModelMap<QVMatchData> map{
        fnd::field("Score1", &QVMatchData::Score1),        fnd::field("Score2", &QVMatchData::Score2),
        fnd::field("period", &QVMatchData::period),        fnd::field("date", &QVMatchData::date),
        fnd::field("time", &QVMatchData::time),            fnd::field("period_cn", &QVMatchData::period_cn),
        fnd::field("status", &QVMatchData::status),        fnd::field("status_cn", &QVMatchData::status_cn),
        fnd::field("Team1", &QVMatchData::Team1),          fnd::field("Team2", &QVMatchData::Team2),
        fnd::field("Team1Id", &QVMatchData::Team1Id),      fnd::field("Team2Id", &QVMatchData::Team2Id),
        fnd::field("home_logo", &QVMatchData::home_logo),  fnd::field("away_logo", &QVMatchData::away_logo),
        fnd::field("minutes", &QVMatchData::minutes),      fnd::field("HalfScore1", &QVMatchData::HalfScore1),
        fnd::field("HalfScore2", &QVMatchData::HalfScore2),
    };
    return map;
}

const fnd::ModelMap<QVMatchBase>& QVMatchBase::map() {
    // "id" is the one key here whose member has another name, match_id; the other keys equal their
    // members.
    static const fnd::ModelMap<QVMatchBase> map{
        fnd::field("id", &QVMatchBase::match_id),
        fnd::field("code", &QVMatchBase::code),
        fnd::field("data", &QVMatchBase::data),
    };
    return map;
}
