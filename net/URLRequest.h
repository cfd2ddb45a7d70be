#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/net/UrlConnectionDelegate.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace fnd {
class UrlTask;
}

class URLRequest;

// An optional observer of one transfer; told before the main-thread callbacks are scheduled.
class URLRequestDelegate {
public:
    enum class Op { URLRequestFinishEvent, URLRequestFailWithError };
    virtual ~URLRequestDelegate() = default;
    // The parsed value, or the cleaned body text (a JSON string) when there is none.
    virtual void URLRequestFinishEvent(const fnd::Json& /*value*/) {}
    virtual void URLRequestFailWithError(const fnd::Error& /*error*/) {}
    virtual bool responds(Op) const { return false; }
};

// One HTTP transfer: builds the request (common parameters, escaping, user agent), collects the
// body, parses it as JSON and reports once on the main thread. The HTTP status is never
// examined: any response that completes is a success.
class URLRequest : public fnd::UrlConnectionDelegate, public std::enable_shared_from_this<URLRequest> {
public:
    using FinishBlock = std::function<void(const std::optional<fnd::Json>& value, const std::optional<std::string>& text,
                                           const std::string& bytes, const std::shared_ptr<URLRequest>& request,
                                           const std::optional<fnd::UrlResponse>& response)>;
    using FailBlock = std::function<void(const fnd::Error& error, const std::optional<fnd::UrlResponse>& response)>;

    static std::shared_ptr<URLRequest> create() { return std::shared_ptr<URLRequest>(new URLRequest()); }

    // A GET with the common query parameters (appname, platform, version_code, _only_care).
    void initURLRequsetWithURlstr(const std::string& url);
    // A GET of the URL as given (escaped only).
    void initNoneParamURLRequsetWithURlstr(const std::string& url);
    // A prepared request: the user agent is set and the method becomes POST.
    void initURLRequsetMethodPostWithURlstr(fnd::UrlRequest request);
    // Attaches the callbacks and starts the transfer. A URL that cannot be made fails at once.
    void getRequestStateFinishBlock(FinishBlock finish, FailBlock fail);
    // Stops the transfer; no callback runs afterwards.
    void cancelRequest();
    std::optional<fnd::Json> allHeaderFidlds() const;
    static std::string defaultUserAgent();
    // Parses what arrived so far and, with a value and a finish callback, delivers it.
    void didGetData();

    std::weak_ptr<URLRequestDelegate> delegate;

    // The request as it will be (or was) sent.
    const fnd::UrlRequest& request() const { return request_; }

    static std::string ReplacingNewLineAndWhitespaceCharactersFromJson(const std::string& text);
    static std::string JSONString(const std::string& text);
    static std::optional<std::string> getIPWithHostName(const std::string& hostName);
    // The URL text with the common query parameters added (steps before escaping).
    static std::string commonParameterURL(const std::string& url);
    // Escapes what a URL may not hold; reserved characters and valid %XX escapes stay.
    static std::string escapeWholeURL(const std::string& url);
    static void resetForTesting();

    // Connection events.
    void connectionDidReceiveResponse(fnd::UrlTask&, const fnd::UrlResponse& response) override;
    void connectionDidReceiveData(fnd::UrlTask&, const std::string& chunk) override;
    void connectionDidFinishLoading(fnd::UrlTask&) override;
    void connectionDidFailWithError(fnd::UrlTask&, const fnd::Error& error) override;

private:
    URLRequest() = default;
    void initGet(const std::string& escapedUrl);
    struct Parsed {
        std::optional<fnd::Json> value;
        std::optional<std::string> text;
    };
    Parsed parseBody() const;
    void failWith(const fnd::Error& error);

    // Guards the state below against cancelRequest and the readers on other threads. The
    // connection events that write it all run on the main thread, which reads it there without
    // the lock.
    mutable std::mutex mutex_;
    std::string jsonData;
    // Weak: the running transfer holds this request as its delegate until it ends.
    std::weak_ptr<fnd::UrlTask> urlConnecction;
    std::optional<fnd::UrlResponse> httpURLResponse;
    // The fields of an earlier answer, when the latest came without any.
    std::optional<fnd::Json> allHeaderFields;
    FinishBlock finishBlock;
    FailBlock failBlock;
    fnd::UrlRequest request_;
    std::optional<std::string> badUrl_;
    bool cancelled_ = false;
};
