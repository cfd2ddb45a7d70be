#include "coins/QVAPIHelperReward.h"

#include "core/AppConfig.h"
#include "platform/foundation/Json.h"

namespace {

fnd::Promise<fnd::Json> postReward(QVAPIHelper& helper, const std::string& path, const fnd::Json& body) {
    const auto request = helper.requestWithVerb("POST", QVAPIHelperReward::rewardBaseUrl(), path, nullptr, nullptr, body);
    return helper.jsonParser().deserializePromise(request);
}

}  // namespace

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
    return postReward(helper, "/api/user/rewardlist", {{"match_id", matchId}, {"type", "2"}});
}

fnd::Promise<fnd::Json> QVAPIHelperReward::fetchUserRewardWithMatchId(QVAPIHelper& helper, const std::string& matchId,
                                                                      const std::string& sum,
                                                                      const std::string& productId) {
    return postReward(helper, "/api/user/reward",
                      {{"match_id", matchId}, {"reward_sum", sum}, {"product_id", productId}, {"type", "2"}});
}
