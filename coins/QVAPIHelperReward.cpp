/*
 * Builds, signs and sends the tipping requests. Each fetch method hands its path and fields to
 * postSigned, which adds the common field, takes a public key, signs the finished body and returns
 * the promise of the parsed answer. A body has to be complete before it is signed, since the
 * digest covers the pairs it holds at that moment. The one state shared between calls is the fixed
 * key in a function-local static, which takes the place of the drawn keys as long as it is not
 * empty.
 */
#include "coins/QVAPIHelperReward.h"

#include "core/AppConfig.h"
#include "core/StringExtensions.h"
#include "core/StripNulls.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/Digest.h"

#include <map>

namespace {

constexpr std::size_t kPubKeyLength = 16;
constexpr const char* kPriKeyName = "priKey";

// A key fixed by a test, empty when every request draws its own.
std::string& fixedPubKey() {
    static std::string key;
    return key;
}

fnd::Promise<fnd::Json> postSigned(QVAPIHelper& helper, const std::string& path, fnd::Json body) {
    body["type"] = "2";
    // Held in one variable because a second call may draw another key, and the header would then
    // name a key the digest was not made with.
    const std::string publicKey = QVAPIHelperReward::pubKey();
    const auto signature = QVAPIHelperReward::signature(publicKey, body);
    if (!signature) {
        fnd::log("tipping request " + path + " not sent: no signing value (\"rewardSigningKey\") in the settings");
        return fnd::Promise<fnd::Json>::rejected(fnd::Error{QVAPIHelperReward::kSigningErrorDomain,
                                                            QVAPIHelperReward::kMissingSigningValue,
                                                            "打赏签名缺失，请求未发送", fnd::Json::object()});
    }
    // Goes in last, since a digest cannot cover itself; signature() skips this name as well, so
    // the complete body gives the same digest again.
    body["signature"] = *signature;
    const fnd::Json headers = {{"pubkey", publicKey}};
    const auto request = helper.requestWithVerb("POST", QVAPIHelperReward::rewardBaseUrl(), path, headers, nullptr, body);
    return helper.jsonParser().deserializePromise(request);
}

}  // namespace

std::string QVAPIHelperReward::pubKey() {
    if (!fixedPubKey().empty()) return fixedPubKey();
    return randomizationAtLength(kPubKeyLength);
}

// signature() does not call this but puts the name and value into its map itself, so a change to
// the pair has to be made in both places.
std::string QVAPIHelperReward::priKey() { return std::string(kPriKeyName) + "=" + ServiceKeys::value("rewardSigningKey"); }

std::optional<std::string> QVAPIHelperReward::signature(const std::string& publicKey, const fnd::Json& pairs) {
    const std::string signingValue = ServiceKeys::value("rewardSigningKey");
    // Signed with an empty value, a request would prove nothing about who made it.
    if (signingValue.empty()) return std::nullopt;
    // Byte order of the keys; the private pair sorts in among the body's, "signature" stays out.
    std::map<std::string, std::string> signedPairs;
    for (const auto& [key, value] : pairs.items()) {
        if (key != "signature") signedPairs[key] = stripNullWithString(value);
    }
    // Assigned after the loop, so a body pair of the same name is overwritten.
    signedPairs[kPriKeyName] = signingValue;
    std::string text = publicKey;
    // No separator stands between the pairs: public key "K", signing value "V" and a body of
    // match_id "7" and type "2" give "Kmatch_id=7priKey=Vtype=2".
    for (const auto& [key, value] : signedPairs) text += key + "=" + value;
    return fnd::md5Hex(text);
}

std::string QVAPIHelperReward::rewardBaseUrl() {
    const auto& config = AppConfig::sharedManager();
    const auto& encourage = config.encourage;
    std::string domain = encourage.is_object() && encourage.contains("domain") && encourage["domain"].is_string()
                             ? encourage["domain"].get<std::string>()
                             : std::string();
    if (domain.find("://") == std::string::npos) domain = config.protocol + "://" + domain;
    return domain;
}

fnd::Promise<fnd::Json> QVAPIHelperReward::fetchRewardShowDataWithMatchId(QVAPIHelper& helper,
                                                                          const std::string& matchId) {
    return postSigned(helper, "/api/user/rewardlist", {{"match_id", matchId}});
}

fnd::Promise<fnd::Json> QVAPIHelperReward::fetchUserRewardWithMatchId(QVAPIHelper& helper, const std::string& matchId,
                                                                      const std::string& sum,
                                                                      const std::string& productId) {
    return postSigned(helper, "/api/user/reward", {{"match_id", matchId}, {"reward_sum", sum}, {"product_id", productId}});
}

fnd::Promise<fnd::Json> QVAPIHelperReward::fetchRewardList(QVAPIHelper& helper) {
    return postSigned(helper, "/api/reward/list", fnd::Json::object());
}

fnd::Promise<fnd::Json> QVAPIHelperReward::fetchRewardDownMoreWithLastId(QVAPIHelper& helper, const std::string& lastId) {
    return postSigned(helper, "/api/reward/downmore", {{"last_id", lastId}});
}

fnd::Promise<fnd::Json> QVAPIHelperReward::fetchRewardDetailWithId(QVAPIHelper& helper, const std::string& recordId) {
    return postSigned(helper, "/api/reward/detail", {{"record_id", recordId}});
}

void QVAPIHelperReward::setPubKeyForTesting(const std::string& key) { fixedPubKey() = key; }

void QVAPIHelperReward::resetForTesting() { fixedPubKey().clear(); }
