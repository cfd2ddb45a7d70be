#pragma once

#include "platform/foundation/Json.h"

#include <memory>
#include <optional>

// One ranking file of the older ranking screen: its league, type, items and row objects.
class DataRankTransaction {
public:
    // None for anything but a non-empty object.
    static std::shared_ptr<DataRankTransaction> initWithDictionary(const fnd::Json& dictionary);

    std::optional<fnd::Json> league, type, items, list;
};
