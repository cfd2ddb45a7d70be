#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The requests for the match-data host's files: change codes and the lookup of a match id in
// the day file. Each completion runs once, on the main thread; an empty one is not called.
class FootballHttpHelper : public BaseObject {
public:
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
