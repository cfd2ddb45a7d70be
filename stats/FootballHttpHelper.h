#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <memory>
#include <functional>
#include <optional>
#include <string>

class FootballItem;
class FootballLiveUpModule;
class FootballTimeLineModule;
class FootballTongjiModule;

// The requests for the match-data host's files: the football files, change codes and the
// lookup of a match id in the day file. Each completion runs once, on the main thread; an empty
// one is not called.
class FootballHttpHelper : public BaseObject {
public:
    using MatchInfoBlock = std::function<void(const std::shared_ptr<FootballItem>&)>;
    using TongjiBlock = std::function<void(const std::shared_ptr<FootballTongjiModule>&)>;
    using TimeLineBlock = std::function<void(const std::shared_ptr<FootballTimeLineModule>&)>;
    using ShoufaBlock = std::function<void(const std::shared_ptr<FootballLiveUpModule>&)>;

    // The football files of match `code` on `date`. Each block receives the record built from
    // the whole reply when the reply's "data" has the file's shape (a list for the events, a
    // dictionary otherwise), else none. A match-info reply whose "status" is "error" shows its
    // "info" as a toast and gives none. The team names only label the records.
    static void footballHttpNetworkRequestMatchInfoWithHostTeam(const std::string& hostTeam, const std::string& visitTeam,
                                                                const std::string& date, MatchInfoBlock block,
                                                                std::int64_t code);
    static void footballHttpNetworkRequestTongjiWithHostTeam(const std::string& hostTeam, const std::string& visitTeam,
                                                             const std::string& date, TongjiBlock block, std::int64_t code);
    static void footballHttpNetworkRequestTimeLineWithHostTeam(const std::string& hostTeam, const std::string& visitTeam,
                                                               const std::string& date, TimeLineBlock block,
                                                               std::int64_t code);
    // The line-up's two lists are those of the two team ids given.
    static void footballHttpNetworkRequestShoufaWithHostTeam(const std::string& hostTeam, const std::string& visitTeam,
                                                             const std::string& date, ShoufaBlock block,
                                                             const std::string& hostID, const std::string& visitID,
                                                             std::int64_t code);

    using CodeBlock = std::function<void(std::int64_t code)>;
    // The match id found (as text), or none.
    using MatchIdBlock = std::function<void(const std::optional<std::string>& matchId)>;

    // The change code of one basketball statistics kind: the integer at the start of the reply
    // text; 0 when there is none or the request failed.
    static void basketballHttpNetworkGetTongjiCodeWithMatchDate(const std::string& matchDate,
                                                                const std::string& matchId,
                                                                const std::string& type, CodeBlock block);

    // The id of the match of the two teams on `matchDate`. A known id (an empty one included)
    // is answered at once, before the call returns, without a request. Otherwise the day file is
    // read: an entry matches when its "team_a" followed by its "team_b" contains both names; the
    // last matching entry gives the id.
    static void basketballHttpNetworkGetTOngjiMatchIDWithMatchDate(const std::string& matchDate,
                                                                   const std::string& hostTeam,
                                                                   const std::string& visitTeam,
                                                                   MatchIdBlock finish,
                                                                   const std::optional<std::string>& knownMatchId);
};
