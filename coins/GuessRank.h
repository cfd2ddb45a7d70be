#pragma once

#include "core/BaseObject.h"
#include "platform/foundation/JsonFwd.h"

#include <memory>
#include <string>
#include <vector>

// One row of a guess leaderboard: the user's name and the value shown ("$" and the whole coins
// won, or the count when no coins are given).
class GuessRank : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::string itemUsername;
    std::string itemValue;
};

// A titled leaderboard list of one board type ("gold" or "num").
class GuessRankUnit : public BaseObject {
public:
    static std::shared_ptr<GuessRankUnit> initWithTitle(const std::string& type, const fnd::Json& dataList);
    // One row per dictionary of the array.
    static std::vector<std::shared_ptr<GuessRank>> getGuessListInfoWithArr(const fnd::Json& list);

    std::string itemType;
    std::string itemTitle;
    std::vector<std::shared_ptr<GuessRank>> itemList;
};
