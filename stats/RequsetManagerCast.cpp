/*
 * Builds the address of one match's file from its day and id, and passes it with the caller's
 * handler to the shared request call. The requests differ only in that address. Nothing is stored
 * or checked here, so judging the reply is left to the handler.
 */
#include "stats/RequsetManagerCast.h"

#include "stats/MatchDataPaths.h"

void RequsetManagerCast::fetchMatchDataWithDateString(const std::string& dateString, std::int64_t matchId,
                                                      RequsetManager::FeedBackBlock completionHandler) {
    RequsetManager::requestFeedBackBlock(std::move(completionHandler),
                                         match_data_paths::footballFileURL(dateString, "match_high_speed", matchId));
}

void RequsetManagerCast::fetchCastWithDateString(const std::string& dateString, std::int64_t matchId,
                                                 RequsetManager::FeedBackBlock comoletionHandler) {
    // The handler is moved, since this function has no further use for it.
    RequsetManager::requestFeedBackBlock(std::move(comoletionHandler),
                                         match_data_paths::footballFileURL(dateString, "match_lineup", matchId));
}

void RequsetManagerCast::fetchCastCodeWithDateString(const std::string& dateString, std::int64_t matchId,
                                                     RequsetManager::FeedBackBlock completionHandler) {
    RequsetManager::requestFeedBackBlock(
        std::move(completionHandler),
        match_data_paths::footballLineUpCodeURL(dateString, matchId));
}
