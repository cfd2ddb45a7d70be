#pragma once

#include "core/BaseObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZRankingElement;

// One league of the ranking menu: its names, the address of its web page and its rankings.
class ZRankLeagueInfo : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::optional<std::string> infoLabel;
    std::optional<std::string> infoImportant;
    std::optional<std::string> infoName;
    std::optional<std::string> infoType;
    std::optional<std::string> infoURL;
    // Absent when the menu's "list" is not a list.
    std::optional<std::vector<std::shared_ptr<ZRankingElement>>> infoList;
    // The ranking names, index for index with infoList (a nameless ranking gives "").
    std::vector<std::string> infoListName;
};
