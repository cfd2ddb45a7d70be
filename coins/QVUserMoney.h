#pragma once

#include "platform/foundation/json/ModelMap.h"

#include <memory>
#include <string>

// The user's coin balance as the guessing host sends it.
struct QVUserMoney {
    std::string gold;
    std::string bet_gold;
    std::string bet_times;
    std::string win_gold;
    std::string win_times;
    std::string usercode;
    std::string gold_rank;

    static const fnd::ModelMap<QVUserMoney>& map();
    // A record from a reply dictionary; nullptr when the reply is not a dictionary.
    static std::shared_ptr<QVUserMoney> fromDictionary(const fnd::Json& dictionary);
};
