#pragma once

#include "net/QVAPIHelper.h"

#include <optional>
#include <string>

// The tipping calls of the promise client: signed form POSTs to the tipping service's domain
// (`AppConfig` `encourage` "domain"), each carrying "type" "2", answered with the decoded JSON
// ("status", "code", "msg", "data"). Every request draws a fresh public key, sent as the only
// header "pubkey", and signs with the MD5 of that key followed by its pairs (the body's and the
// private pair "priKey", in key order) as "signature"; the private value is never sent.
struct QVAPIHelperReward {
    // "/api/user/rewardlist": the panel data of a match.
    static fnd::Promise<fnd::Json> fetchRewardShowDataWithMatchId(QVAPIHelper& helper, const std::string& matchId);
    // "/api/user/reward": one tip of `sum` coins of the product.
    static fnd::Promise<fnd::Json> fetchUserRewardWithMatchId(QVAPIHelper& helper, const std::string& matchId,
                                                              const std::string& sum, const std::string& productId);
    // "/api/reward/list" and "/api/reward/downmore": the user's tips, first and next pages.
    static fnd::Promise<fnd::Json> fetchRewardList(QVAPIHelper& helper);
    static fnd::Promise<fnd::Json> fetchRewardDownMoreWithLastId(QVAPIHelper& helper, const std::string& lastId);
    // "/api/reward/detail": one tip.
    static fnd::Promise<fnd::Json> fetchRewardDetailWithId(QVAPIHelper& helper, const std::string& recordId);

    // A new public key on every call: 16 characters of a-z and 0-8.
    static std::string pubKey();
    // The private pair: "priKey=" and the signing value of the settings ("rewardSigningKey").
    static std::string priKey();
    // The signature of a body's pairs under the public key; none without a signing value, and
    // then no request goes out: the call fails at once with kMissingSigningValue.
    static std::optional<std::string> signature(const std::string& publicKey, const fnd::Json& pairs);
    static constexpr const char* kSigningErrorDomain = "QVRewardSigning";
    static constexpr long kMissingSigningValue = 1;
    // The tipping service's address with a scheme (the configuration may give the bare host).
    static std::string rewardBaseUrl();

    // Tests fix the public key of the next requests; the reset draws fresh ones again.
    static void setPubKeyForTesting(const std::string& key);
    static void resetForTesting();
};
