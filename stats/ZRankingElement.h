#pragma once

#include "core/BaseObject.h"

#include <memory>
#include <optional>
#include <string>

class ZRankModuleNBA;

// One ranking of a league in the ranking menu (a table or a statistic) with the address of its
// data file and, once loaded, its data.
class ZRankingElement : public BaseObject {
public:
    void initContentWithDic(const fnd::Json& dic) override;

    std::optional<std::string> infoName;
    // "" when the menu gives no text address.
    std::string infoUrl;
    std::optional<std::string> infoType;
    std::optional<std::string> infoModel;
    // The name of the league the ranking belongs to.
    std::optional<std::string> infoLeagueName;
    // The loaded ranking: present only for the leagues that have a native record.
    std::shared_ptr<ZRankModuleNBA> infoData;

    // Only rankings whose model names a list, with an address, are ever requested.
    bool isLoadable() const;
};
