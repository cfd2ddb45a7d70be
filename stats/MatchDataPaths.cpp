#include "stats/MatchDataPaths.h"

#include "core/AppConfig.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/text/PercentEncoding.h"

#include <cstdint>

namespace match_data_paths {

namespace {

// One escaped path segment. A segment of dots alone ("." or "..") would name this folder or the
// one above it: its dots are escaped too.
std::string segment(const std::string& text) {
    if (text == "." || text == "..") return text == "." ? "%2E" : "%2E%2E";
    return fnd::percentEscapeUrlArgument(text);
}

// Whole seconds since 1970, which keeps caches on the way from answering an old file.
std::int64_t cacheKey() { return static_cast<std::int64_t>(fnd::Date::now().secondsSince1970()); }

const std::string& base() { return AppConfig::sharedManager().matchDomain; }

}  // namespace

std::string dayFileURL(const std::string& day) {
    return fnd::stringWithFormat("%@/dc/matchs/data/%@.htm?key=%ld", base(), segment(day), cacheKey());
}

std::string basketballDataURL(const std::string& day, const std::string& kind, const std::string& matchId) {
    return fnd::stringWithFormat("%@/dc/matchs/data/%@/%@_%@.htm?key=%ld", base(), segment(day), kind,
                                 segment(matchId), cacheKey());
}

std::string basketballCodeURL(const std::string& day, const std::string& kind, const std::string& matchId) {
    return fnd::stringWithFormat("%@/dc/matchs/data/%@/%@_%@_code.htm?key=%ld", base(), segment(day), kind,
                                 segment(matchId), cacheKey());
}

std::string footballFileURL(const std::string& day, const std::string& file, std::int64_t matchId) {
    return fnd::stringWithFormat("%@/dc/matchs/data/%@/%@_%lld.htm", base(), segment(day), file,
                                 static_cast<long long>(matchId));
}

std::string footballLineUpCodeURL(const std::string& day, std::int64_t matchId) {
    return fnd::stringWithFormat("%@/dc/matchs/data/%@/match_lineup_%lld_code.htm", base(), segment(day),
                                 static_cast<long long>(matchId));
}

}  // namespace match_data_paths
