#include "mall/QVAPIHelperMall.h"

#include "core/AppConfig.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/text/PercentEncoding.h"

namespace {

// The mall domain with a scheme (the configuration may give the bare host).
std::string mallBaseUrl() {
    const auto& mall = AppConfig::sharedManager().mall;
    std::string domain = mall.is_object() && mall.contains("domain") && mall["domain"].is_string()
                             ? mall["domain"].get<std::string>()
                             : std::string();
    if (domain.find("://") == std::string::npos) domain = AppConfig::sharedManager().protocol + "://" + domain;
    return domain;
}

}  // namespace

fnd::Promise<fnd::Json> QVAPIHelperMall::fetchMallGruopBuyingDetailWithItemId(QVAPIHelper& helper,
                                                                               const std::string& itemId) {
    const auto request = helper.requestWithVerb("GET", mallBaseUrl(), "/api/tuan/detail/" + fnd::percentEscapeUrlArgument(itemId),
                                                nullptr, nullptr, fnd::Json(nullptr));
    return helper.jsonParser().deserializePromise(request);
}
