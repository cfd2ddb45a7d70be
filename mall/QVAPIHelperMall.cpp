/*
 * Builds the mall's GET requests and turns each into a promise of parsed JSON. Calls that end in
 * an id or cursor go through getWithId, which checks and encodes the id, appends it to a fixed
 * prefix and sends the device parameters as the query. The search builds its own query instead and
 * has a fixed path. Both routes ask mallBaseUrl for the host at call time and let the passed
 * helper's parser deserialize the reply, so no state is kept here between calls.
 */
#include "mall/QVAPIHelperMall.h"

#include "core/AppConfig.h"
#include "net/QVAccount.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/kits/PushService.h"
#include "platform/services/AdvertisingIdentifier.h"

namespace {

// A GET of `prefix` followed by the encoded id, with the device parameters.
fnd::Promise<fnd::Json> getWithId(QVAPIHelper& helper, const std::string& prefix, const std::string& id) {
    // A refused id becomes an already rejected promise and no request is built, so callers meet it
    // in the same error handler as a network failure.
    const auto segment = QVAPIHelperMall::pathSegment(id);
    if (!segment) {
        return fnd::Promise<fnd::Json>::rejected(
            fnd::Error{fnd::kUrlErrorDomain, fnd::kUrlErrorBadUrl, "unsupported URL", fnd::Json::object()});
    }
    const auto request = helper.requestWithVerb("GET", QVAPIHelperMall::mallBaseUrl(), prefix + *segment, nullptr,
                                                QVAPIHelperMall::params(), fnd::Json(nullptr));
    return helper.jsonParser().deserializePromise(request);
}

}  // namespace

std::string QVAPIHelperMall::mallBaseUrl() {
    const auto& mall = AppConfig::sharedManager().mall;
    // The object check comes before the lookup and the string check before the read, so a
    // configuration without a usable domain gives an empty string here.
    const auto found = mall.is_object() ? mall.find("domain") : mall.end();
    std::string domain = mall.is_object() && found != mall.end() && found->is_string() ? found->get<std::string>() : "";
    if (domain.find("://") == std::string::npos) domain = AppConfig::sharedManager().protocol + "://" + domain;
    return domain;
}

std::optional<std::string> QVAPIHelperMall::pathSegment(const std::string& id) {
    // Percent-encoding does not normally touch dots, so these two would survive it and be resolved
    // as path steps: "/api/topic/list/.." would become "/api/topic/". The match is exact, and an
    // empty id passes, leaving the bare prefix that a list's first page asks for.
    if (id == "." || id == "..") return std::nullopt;
    return fnd::percentEscapeUrlArgument(id);
}

fnd::Json QVAPIHelperMall::params() {
    return fnd::Json{{"registration_id", kit::PushService::shared().registrationID().value_or("")},
                     {"idfa", svc::AdvertisingIdentifier::shared().advertisingIdentifier()},
                     {"openudid", QVAccount::sharedInstance().udid()}};
}

fnd::Promise<fnd::Json> QVAPIHelperMall::fetchMallHomePageWithNextId(QVAPIHelper& helper, const std::string& nextId) {
    return getWithId(helper, "/api/home/list/", nextId);
}

fnd::Promise<fnd::Json> QVAPIHelperMall::fetchMallGruopBuyingWithNextId(QVAPIHelper& helper,
                                                                        const std::string& nextId) {
    return getWithId(helper, "/api/tuan/list/", nextId);
}

fnd::Promise<fnd::Json> QVAPIHelperMall::fetchMallTopicListWithTopidId(QVAPIHelper& helper,
                                                                       const std::string& topicId) {
    return getWithId(helper, "/api/topic/list/", topicId);
}

fnd::Promise<fnd::Json> QVAPIHelperMall::searchMallProductsWithPage(QVAPIHelper& helper, const std::string& page,
                                                                    const std::string& sort,
                                                                    const std::string& keyword) {
    // The page number travels in the query rather than in the path, so pathSegment is not needed
    // here.
    const fnd::Json query{{"page_no", page}, {"sort", sort}, {"keyword", keyword}};
    const auto request = helper.requestWithVerb("GET", mallBaseUrl(), "/api/search/list", nullptr, query,
                                                fnd::Json(nullptr));
    return helper.jsonParser().deserializePromise(request);
}

fnd::Promise<fnd::Json> QVAPIHelperMall::fetchMallProductsDetailWithItemId(QVAPIHelper& helper,
                                                                           const std::string& itemId) {
    return getWithId(helper, "/api/products/detail/", itemId);
}

fnd::Promise<fnd::Json> QVAPIHelperMall::fetchMallProductsDetailHTMLWithItemId(QVAPIHelper& helper,
                                                                               const std::string& itemId) {
    return getWithId(helper, "/api/products/show/", itemId);
}

fnd::Promise<fnd::Json> QVAPIHelperMall::fetchMallGruopBuyingDetailWithItemId(QVAPIHelper& helper,
                                                                              const std::string& itemId) {
    return getWithId(helper, "/api/tuan/detail/", itemId);
}

fnd::Promise<fnd::Json> QVAPIHelperMall::fetchMallActivityDetailWithId(QVAPIHelper& helper,
                                                                       const std::string& activityId) {
    return getWithId(helper, "/api/promotion/detail/", activityId);
}
