#pragma once

#include <functional>
#include <memory>
#include <string>

class ZRankingElement;
class ZRankModuleNBA;

// Fetches the data file of one ranking. Only the basketball leagues (names holding "nba" or
// "cba" in any case) have a native record; every other answer is none.
class ZRankingRequest {
public:
    using FeedBackBlock = std::function<void(std::shared_ptr<ZRankModuleNBA>)>;

    // Calls the block exactly once, on the main thread.
    static void requestRankingDataWithItem(const std::shared_ptr<ZRankingElement>& item, FeedBackBlock block);
    static bool leagueHasNativeRecord(const std::string& leagueName);
};
