#pragma once

#include "net/QVAPIHelper.h"

#include <string>

// The tipping calls of the promise client: form POSTs to the tipping service's domain
// (`AppConfig` `encourage` "domain"), each carrying "type" "2", answered with the decoded JSON
// ("status", "code", "msg", "data").
struct QVAPIHelperReward {
    // "/api/user/rewardlist": the panel data of a match.
    static fnd::Promise<fnd::Json> fetchRewardShowDataWithMatchId(QVAPIHelper& helper, const std::string& matchId);
    // "/api/user/reward": one tip of `sum` coins of the product.
    static fnd::Promise<fnd::Json> fetchUserRewardWithMatchId(QVAPIHelper& helper, const std::string& matchId,
                                                              const std::string& sum, const std::string& productId);
    // The tipping service's address with a scheme (the configuration may give the bare host).
    static std::string rewardBaseUrl();
};
