/*
 * Builds a request step by step (address, default headers, body, query, then the caller's headers)
 * and sends it as a promise wrapped by the activity counter. Being offline or having an unusable
 * address gives a rejected promise, so callers have one error path. Form bodies and queries both
 * come from queryStringForData, which merges in the service description's default parameters. The
 * user agent sits in a cache that callers and main-loop fetches share under a mutex.
 */
#include "net/QVHTTPClient.h"

#include "core/Common.h"
#include "core/StripNulls.h"
#include "net/ServiceKeys.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Semaphore.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/net/FormEncoding.h"
#include "platform/foundation/net/Reachability.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/ui/web/WebView.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* kGetContentTypes[] = {"application/json", "text/plain", "text/javascript",
                                            "text/json",        "text/html",  "text/css"};

// Nested lists and dictionaries travel as their JSON text, and null as an empty text.
std::string queryValueText(const fnd::Json& value) {
    if (value.is_string() || value.is_number() || value.is_boolean()) return fnd::parameterText(value);
    return value.is_null() ? std::string() : fnd::dumpJson(value);
}

fnd::Error badUrlError(const std::string& text) {
    fnd::Error error{fnd::kUrlErrorDomain, fnd::kUrlErrorBadUrl, "bad URL", fnd::Json::object()};
    error.userInfo["NSErrorFailingURLStringKey"] = text;
    return error;
}

}  // namespace

QVHTTPClient::QVHTTPClient(const fnd::Json& services, std::shared_ptr<fnd::PromiseUrlClient> operationQueue,
                           std::shared_ptr<QVNetworkActivityInterface> networkActivity)
    : serviceDescriptions(QVServiceDescription::initWithDictionary(services)),
      operationQueue_(std::move(operationQueue)),
      networkActivity_(std::move(networkActivity)),
      reachability_(fnd::Reachability::forInternetConnection()) {}

QVHTTPClient::~QVHTTPClient() = default;

fnd::Promise<fnd::NetworkResponse> QVHTTPClient::requestWithVerb(const std::string& verb, const std::string& baseUrl,
                                                                 const std::string& path, const fnd::Json& headers,
                                                                 const fnd::Json& queryParams,
                                                                 const fnd::Json& jsonBody) {
    std::optional<std::string> body;
    // An empty dictionary still gives a body, made of the default parameters; anything but a
    // dictionary gives none.
    if (jsonBody.is_object()) body = queryStringForData(jsonBody);
    return requestWithVerb(verb, baseUrl, path, headers, queryParams, body, std::nullopt);
}

fnd::Promise<fnd::NetworkResponse> QVHTTPClient::requestWithVerb(const std::string& verb, const std::string& baseUrl,
                                                                 const std::string& path, const fnd::Json& headers,
                                                                 const fnd::Json& queryParams,
                                                                 const std::optional<std::string>& body,
                                                                 const std::optional<std::string>& contentType) {
    const auto status = reachability_->currentReachabilityStatus();
    // A cellular link that still has to be brought up counts as offline too.
    if (status == fnd::NetworkStatus::NotReachable ||
        (reachability_->connectionRequired() && status == fnd::NetworkStatus::ReachableViaWWAN)) {
        return fnd::Promise<fnd::NetworkResponse>::rejected(
            fnd::Error{kOfflineErrorDomain, kClientErrorCode, kOfflineErrorDomain, nullptr});
    }
    const std::string address = Common::replacingCharForDomainWithURL(baseUrl) + path;
    auto url = fnd::Url::parse(address);
    if (!url) return fnd::Promise<fnd::NetworkResponse>::rejected(badUrlError(address));

    fnd::UrlRequest request(*url);
    request.method = verb;
    // Must follow the method assignment, because setupRequest decides on the GET content types by
    // it.
    setupRequest(request, contentType);
    if (body) request.body = *body;
    // Without parameters of its own the address stays as it is, so the default parameters are not
    // added to it either.
    if (queryParams.is_object() && !queryParams.empty()) {
        const std::string withQuery = address + "?" + queryStringForData(queryParams);
        auto queried = fnd::Url::parse(withQuery);
        if (!queried) return fnd::Promise<fnd::NetworkResponse>::rejected(badUrlError(withQuery));
        request.url = *queried;
    }
    // Set after the defaults, so a caller's own User-Agent takes the place of the one from
    // setupRequest.
    if (headers.is_object()) {
        for (const auto& [field, value] : headers.items()) request.setValue(queryValueText(value), field);
    }
    return sendRequest(request);
}

void QVHTTPClient::setupRequest(fnd::UrlRequest& request, const std::optional<std::string>& contentType) {
    request.cachePolicy = cachePolicy;
    if (contentType) {
        const std::string type = "application/" + *contentType;
        request.addValue(type, "Accept");
        request.addValue(type, "Content-Type");
    }
    // These come on top of a content type given above; uppercasing lets a verb written "get" match
    // too.
    if (fnd::asciiUppercased(request.method) == "GET") {
        for (const char* type : kGetContentTypes) {
            request.addValue(type, "Accept");
            request.addValue(type, "Content-Type");
        }
    }
    request.setValue(defaultUserAgent(), "User-Agent");
}

std::string QVHTTPClient::queryStringForData(const fnd::Json& data) const {
    std::string text;
    const auto append = [&text](const std::string& key, const fnd::Json& value) {
        if (!text.empty()) text += '&';
        text += fnd::formEncodeComponent(key) + "=" + fnd::formEncodeComponent(queryValueText(value));
    };
    if (data.is_object()) {
        for (const auto& [key, value] : data.items()) append(key, value);
    }
    for (const auto& [key, value] : serviceDescriptions.customQueryParams().items()) {
        // The caller's value wins over a default: data {a: 1} with defaults {a: 2, b: 3} gives
        // "a=1&b=3". A key held with null still counts as present, so it goes out as "a=" and
        // hides the default.
        if (!data.is_object() || !data.contains(key)) append(key, value);
    }
    return text;
}

fnd::Promise<fnd::NetworkResponse> QVHTTPClient::sendRequest(const fnd::UrlRequest& request) {
    auto sent = operationQueue_->send(request).then([](const fnd::NetworkResponse& reply) {
        const int status = reply.response.statusCode;
        // A 204 passes and a 304 is rejected. The rejection carries the raw body under "response"
        // / "data", where QVJSONParser looks for the server's error object, so these key names
        // must stay in step with it.
        if (status >= 200 && status <= 299) return fnd::Outcome<fnd::NetworkResponse>(reply);
        fnd::Json userInfo = fnd::Json::object();
        userInfo["response"] = {{"statusCode", status},
                                {"url", reply.response.url.absoluteString()},
                                {"data", reply.data}};
        return fnd::Outcome<fnd::NetworkResponse>(fnd::Error{
            fnd::kUrlErrorDomain, kClientErrorCode, fnd::UrlResponse::localizedStringForStatusCode(status), userInfo});
    });
    return networkActivity_->promiseForNetworkPromise(sent);
}

std::optional<std::string> QVHTTPClient::UserAgentCache::known() {
    const std::lock_guard lock(mutex);
    return value;
}

std::string QVHTTPClient::UserAgentCache::fetchOnMain() {
    // Several threads may each have posted a fetch before the first one stored its result; the
    // later ones stop here instead of creating another web view.
    if (auto agent = known()) return *agent;
    const auto webView = ui::WebView::create();
    const std::string agent = webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
    // Locked only for the store: known() takes the same mutex, which a thread cannot lock twice,
    // and readers are not held up while the script runs.
    const std::lock_guard lock(mutex);
    value = agent;
    return agent;
}

std::string QVHTTPClient::defaultUserAgent() {
    if (auto agent = userAgent_->known()) return *agent;
    // The main thread has to fetch directly: waiting below would block the very loop that must run
    // the posted fetch.
    if (fnd::RunLoop::isMainThread()) return userAgent_->fetchOnMain();
    auto done = std::make_shared<fnd::Semaphore>(0);
    // The task holds the cache and the semaphore by shared pointer, not through this client,
    // because it may run after the wait has timed out or the client is gone.
    fnd::RunLoop::main().post([cache = userAgent_, done] {
        cache->fetchOnMain();
        done->signal();
    });
    if (done->waitFor(ServiceKeys::number("userAgentWaitSeconds", 3))) {
        if (auto agent = userAgent_->known()) return *agent;
    }
    // The fallback is not cached, so a later call tries again, or finds the value a late fetch has
    // stored by then.
    return ServiceKeys::value("userAgentBase");
}
