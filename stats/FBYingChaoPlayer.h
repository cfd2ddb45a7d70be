#pragma once

#include "platform/foundation/Json.h"

#include <memory>
#include <optional>
#include <vector>

// A player ranking of a football league: its league, type and items as received, and the
// players as dictionaries.
class FBYingChaoPlayer {
public:
    static std::shared_ptr<FBYingChaoPlayer> modelObjectWithDictionary(const fnd::Json& dict);
    void initWithDictionary(const fnd::Json& dict);

    std::optional<fnd::Json> league, type, items;
    // The object entries of "playerlist" (a single object gives one); absent for a non-object input.
    std::optional<std::vector<fnd::Json>> playerlist;
};
