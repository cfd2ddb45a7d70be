/*
 * Builds the paths of the score files and the base address of their host. Every path except the
 * finished day's ends in a key read from the clock during the call, so the same file asked for in
 * two different seconds has two different paths.
 */
#include "schedule/ScoreFiles.h"

#include "core/HostTable.h"
#include "core/StringExtensions.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/text/StringFunctions.h"

namespace score_files {

std::string defaultScoreHostBase() {
    const std::string host = HostTable::shared().host("liveScore");
    if (fnd::contains(host, "://")) return host;
    return "http://" + host;
}

std::int64_t cacheKey() { return static_cast<std::int64_t>(fnd::Date::now().secondsSince1970()); }

std::string listCodePath() { return "/json/list_code.htm?key=" + std::to_string(cacheKey()); }

std::string listPath() { return "/json/list.htm?key=" + std::to_string(cacheKey()); }

std::string matchCodePath(const std::string& day, std::int64_t matchId) {
    return "/json/" + stringByURLEncode(day) + "/" + std::to_string(matchId) +
           "_code.htm?key=" + std::to_string(cacheKey());
}

std::string matchPath(const std::string& day, std::int64_t matchId) {
    return "/json/" + stringByURLEncode(day) + "/" + std::to_string(matchId) + ".htm?key=" +
           std::to_string(cacheKey());
}

std::string finishedDayPath(const std::string& day) { return "/json/" + stringByURLEncode(day) + "/list.htm"; }

}  // namespace score_files
