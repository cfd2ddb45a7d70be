#pragma once

#include "net/RequsetManager.h"

#include <cstdint>
#include <string>

// The line-up page's requests to the match-data host: the match-info file, the line-up file and
// the line-up's change code of one match, each handed unchanged to the (required) handler on
// the main thread.
struct RequsetManagerCast {
    static void fetchMatchDataWithDateString(const std::string& dateString, std::int64_t matchId,
                                             RequsetManager::FeedBackBlock completionHandler);
    static void fetchCastWithDateString(const std::string& dateString, std::int64_t matchId,
                                        RequsetManager::FeedBackBlock comoletionHandler);
    static void fetchCastCodeWithDateString(const std::string& dateString, std::int64_t matchId,
                                            RequsetManager::FeedBackBlock completionHandler);
};
