#pragma once

#include "net/QVNetworkActivityInterface.h"
#include "net/QVServiceDescription.h"
#include "platform/foundation/net/Promise.h"
#include "platform/foundation/net/PromiseUrlClient.h"
#include "platform/foundation/net/UrlRequest.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace fnd {
class Reachability;
}

// The promise client's HTTP client: builds a request from a verb, a base address, a path and
// parameter dictionaries, adds the default parameters, and sends it through the 5-wide URL
// client. Every request promise settles on the main thread: resolved with the response for
// a 2xx status, rejected otherwise (see sendRequest).
class QVHTTPClient {
public:
    // Domain of the error of a request made while there is no connection (code 100).
    static constexpr const char* kOfflineErrorDomain = "Internet connection unavailable.";
    static constexpr long kClientErrorCode = 100;

    QVHTTPClient(const fnd::Json& services, std::shared_ptr<fnd::PromiseUrlClient> operationQueue,
                 std::shared_ptr<QVNetworkActivityInterface> networkActivity);
    ~QVHTTPClient();
    QVHTTPClient(const QVHTTPClient&) = delete;
    QVHTTPClient& operator=(const QVHTTPClient&) = delete;

    // The body dictionary (null for none) goes as form text, with no content subtype.
    fnd::Promise<fnd::NetworkResponse> requestWithVerb(const std::string& verb, const std::string& baseUrl,
                                                       const std::string& path, const fnd::Json& headers,
                                                       const fnd::Json& queryParams, const fnd::Json& jsonBody);
    // A base address and path that form no address give an already-rejected promise
    // (bad URL), so the caller's error callback still runs.
    fnd::Promise<fnd::NetworkResponse> requestWithVerb(const std::string& verb, const std::string& baseUrl,
                                                       const std::string& path, const fnd::Json& headers,
                                                       const fnd::Json& queryParams,
                                                       const std::optional<std::string>& body,
                                                       const std::optional<std::string>& contentType);

    void setupRequest(fnd::UrlRequest& request, const std::optional<std::string>& contentType);
    // "key=value&..." of the dictionary, then the default parameters it does not hold; keys and
    // values are form-escaped here, so callers pass raw text.
    std::string queryStringForData(const fnd::Json& data) const;
    fnd::Promise<fnd::NetworkResponse> sendRequest(const fnd::UrlRequest& request);
    // The web views' user agent, fetched once on the main thread. A caller on another thread
    // waits a bounded time and falls back to the configured base user agent.
    std::string defaultUserAgent();

    QVServiceDescription serviceDescriptions;
    fnd::UrlCachePolicy cachePolicy = fnd::UrlCachePolicy::ReloadIgnoringLocalCacheData;
    const std::shared_ptr<fnd::PromiseUrlClient>& operationQueue() const { return operationQueue_; }
    const std::shared_ptr<fnd::PromiseUrlClient>& networkClient() const { return operationQueue_; }
    const std::shared_ptr<QVNetworkActivityInterface>& networkActivity() const { return networkActivity_; }
    const std::shared_ptr<fnd::Reachability>& reachability() const { return reachability_; }

private:
    // The fetched user agent, shared with a fetch still posted to the main loop.
    struct UserAgentCache {
        std::mutex mutex;
        std::optional<std::string> value;
        std::optional<std::string> known();
        std::string fetchOnMain();
    };

    std::shared_ptr<fnd::PromiseUrlClient> operationQueue_;
    std::shared_ptr<QVNetworkActivityInterface> networkActivity_;
    std::shared_ptr<fnd::Reachability> reachability_;
    std::shared_ptr<UserAgentCache> userAgent_ = std::make_shared<UserAgentCache>();
};
