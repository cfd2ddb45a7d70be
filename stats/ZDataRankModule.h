#pragma once

#include "core/BaseObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZRankLeagueInfo;

// The ranking menu: the leagues in display order and the one shown first.
class ZDataRankModule : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    // 0-based league shown first; negative: chosen by the followed teams.
    std::int64_t itemImportant = 0;
    // Absent when the menu's "league" is not a list.
    std::optional<std::vector<std::shared_ptr<ZRankLeagueInfo>>> itemLeagueList;
    // The league names, index for index with itemLeagueList (a nameless league gives "").
    std::vector<std::string> itemAllNames;

    // The league at `index`, none outside the list.
    std::shared_ptr<ZRankLeagueInfo> leagueAtIndex(std::int64_t index) const;
};
