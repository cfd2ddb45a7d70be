#pragma once

#include <cstdint>
#include <string>

// Paths of the score host's files. The key only defeats caches: the current time in whole
// seconds, written as a 64-bit decimal so it keeps working past 2038.
namespace score_files {

// "http://" and the score host of the host table; one fixed host serves every score file.
std::string defaultScoreHostBase();
std::int64_t cacheKey();
std::string listCodePath();
std::string listPath();
std::string matchCodePath(const std::string& day, std::int64_t matchId);
std::string matchPath(const std::string& day, std::int64_t matchId);
// The finished day's list carries no key.
std::string finishedDayPath(const std::string& day);

}  // namespace score_files
