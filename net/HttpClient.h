#pragma once

#include "net/HttpClientData.h"
#include "net/HttpClientParam.h"
#include "net/HttpClientResponse.h"
#include "platform/foundation/Error.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
class HttpOperationQueue;
struct UrlRequest;
}

// The forum's request layer: one client object per request, sent on one shared operation
// queue. The result callback gets state 0 before every attempt, then exactly one final call:
// 1 on success, 2 on failure. A failed request whose base address lies on the main content
// domain is sent once more on the backup domain, or on the fallback address.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    using HttpBlock = std::function<void(int state, HttpClient& client)>;
    using ProgressBlock =
        std::function<void(HttpClient& client, std::int64_t bytes, std::int64_t totalBytes, std::int64_t expected)>;

    static constexpr int kStateStart = 0;
    static constexpr int kStateSuccess = 1;
    static constexpr int kStateFailure = 2;

    // Method codes: 1 GET, 2 form POST, 3 multipart POST (upload progress), 4 GET with
    // download progress, 5 PUT. GET-like codes carry the parameters in the query.
    static constexpr std::int32_t kMethodGet = 1;
    static constexpr std::int32_t kMethodPost = 2;
    static constexpr std::int32_t kMethodMultipart = 3;
    static constexpr std::int32_t kMethodDownload = 4;
    static constexpr std::int32_t kMethodPut = 5;

    // Adds appname, _platform, version_code and the device identifier to the parameters.
    static std::shared_ptr<HttpClient> httpClient(std::int32_t method, const std::string& path,
                                                  const fnd::Json& paramDict,
                                                  std::shared_ptr<HttpClientResult> result, HttpBlock httpBlock);
    // With a parameter object; adds appname, _platform and version_code (no device identifier).
    static std::shared_ptr<HttpClient> httpClient(std::int32_t method, const std::string& path,
                                                  const std::shared_ptr<HttpClientParam>& param,
                                                  const fnd::Json& paramDict,
                                                  std::shared_ptr<HttpClientResult> result, HttpBlock httpBlock);
    static fnd::HttpOperationQueue& sharedQueue();
    // Cancels the request with this tag; its callback gets no further call.
    static void clearDelegatesAndCancel(std::uint64_t tag);
    // "请求超时", "未能找到使用指定主机名的服务器" or "未知错误" for an error text.
    static std::string disposeMessage(const std::string& errorText);
    // The scheme rewrite for addresses on the service's own site domains.
    static std::string replacingCharForDomainWithURL(const std::string& address);

    void startAsynchronous();
    void success(const fnd::Json& reply);
    void failure(const fnd::Error& error);
    std::string httpArguments() const;
    std::string httpArguments(const fnd::Json& dictionary) const;
    static std::string stringByUnescapingFromURLArgument(const std::string& text);
    // Writes the header fields to the console, cookies and credentials redacted.
    void buildRequestHeader(const fnd::UrlRequest& request) const;

    std::uint64_t tag() const { return tag_; }
    HttpClientData data;
    std::shared_ptr<HttpClientParam> param() const { return param_.lock(); }
    fnd::Json paramDict;
    HttpClientResponse response;
    std::optional<fnd::Error> requestHTTPError;
    HttpBlock httpBlock;
    ProgressBlock progressBlock;

private:
    HttpClient();
    void report(int state);
    void finish(int state);
    void switchBase(const std::string& base);
    void handleCompletion(const std::string& body, const std::optional<fnd::Error>& error);
    void finishDownload(const std::string& body);

    std::uint64_t tag_ = 0;
    std::weak_ptr<HttpClientParam> param_;
    bool detached_ = false;
    std::int64_t progressSoFar_ = 0;
};
