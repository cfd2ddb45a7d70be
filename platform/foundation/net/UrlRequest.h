#pragma once

#include "platform/foundation/net/HttpHeaders.h"
#include "platform/foundation/net/Url.h"

#include <string>

namespace fnd {

// How a request treats locally cached responses. The loader keeps no response cache,
// so every policy loads from the network; the value travels with the request.
enum class UrlCachePolicy {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
};

// One HTTP request. Bodies are bytes held in a std::string.
struct UrlRequest {
    UrlRequest() = default;
    explicit UrlRequest(Url url, UrlCachePolicy policy = UrlCachePolicy::UseProtocolCachePolicy,
                        double timeout = kDefaultTimeout)
        : url(std::move(url)), cachePolicy(policy), timeoutInterval(timeout) {}

    Url url;
    std::string method = "GET";
    HttpHeaders headers;
    std::string body;
    UrlCachePolicy cachePolicy = UrlCachePolicy::UseProtocolCachePolicy;
    // Seconds without any progress before the request fails with -1001.
    double timeoutInterval = kDefaultTimeout;
    bool followRedirects = true;
    // Cookies of the shared store are sent, and cookies set by the response stored.
    bool shouldHandleCookies = true;
    // False for a request that carries outside content (a picture or link a stranger wrote): the
    // transfer reaches no address of this machine or of a private network, judged on the address
    // each connection actually dials (what a name resolved to; every redirect is a request of its
    // own). A host sent somewhere by QUORVEX_CONNECT_TO goes where the entry says.
    bool allowsLocalNetwork = true;

    void setValue(std::string_view value, std::string_view headerField) { headers.set(headerField, value); }
    // Appends to an existing field with ", " (as the platform's addValue does).
    void addValue(std::string_view value, std::string_view headerField);
    std::optional<std::string> valueForHeader(std::string_view headerField) const { return headers.value(headerField); }

    static constexpr double kDefaultTimeout = 60.0;
};

}  // namespace fnd
