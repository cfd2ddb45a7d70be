#pragma once

#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class RankDataClass;

// The data of one basketball ranking: its title and its rows in order.
class ZRankModuleNBA {
public:
    static std::shared_ptr<ZRankModuleNBA> modelObjectWithDictionary(const fnd::Json& dict);
    void initWithDictionary(const fnd::Json& dict);

    std::optional<fnd::Json> title;
    // One row per object of "list" (a single object gives one row); absent for a non-object input.
    std::optional<std::vector<std::shared_ptr<RankDataClass>>> list;
};
