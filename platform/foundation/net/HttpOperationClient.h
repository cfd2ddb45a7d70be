#pragma once

#include "platform/foundation/JsonFwd.h"
#include "platform/foundation/net/HttpOperation.h"
#include "platform/foundation/net/HttpOperationQueue.h"
#include "platform/foundation/net/MultipartForm.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fnd {

inline constexpr const char* kHttpResponseErrorDomain = "fnd.http.response";
inline constexpr const char* kJsonReadingErrorDomain = "NSCocoaErrorDomain";
inline constexpr long kJsonReadingErrorCode = 3840;

// One file part of a multipart request: the bytes come from `file` when it is set, else
// from `data`.
struct UploadPart {
    std::string name;
    std::string fileName;
    std::string mimeType;
    std::optional<std::filesystem::path> file;
    std::string data;
};

// The operation-based HTTP client. Paths are resolved against the base URL (a full URL is
// used as it is). Parameter dictionaries are form-encoded by the client: in the query for
// GET, in the body for POST and PUT, as text parts for multipart. A reply passes when its
// status is 2xx ("Request failed: not found (404)" otherwise) and its MIME type is one of
// acceptableContentTypes ("Request failed: unacceptable content-type: text/css" otherwise;
// an empty body needs no type). JSON replies are parsed (an empty body gives null). Every
// callback runs on the main loop; operations go to the client's queue (the shared one by
// default).
class HttpOperationClient {
public:
    using JsonSuccess = std::function<void(HttpOperation&, const Json& value)>;
    using DataSuccess = std::function<void(HttpOperation&, const std::string& data)>;
    using Failure = std::function<void(HttpOperation&, const Error& error)>;

    explicit HttpOperationClient(std::string baseUrl, HttpOperationQueue* queue = nullptr);

    std::set<std::string> acceptableContentTypes{"application/json", "text/json", "text/javascript"};
    double timeoutInterval = UrlRequest::kDefaultTimeout;
    UrlCachePolicy cachePolicy = UrlCachePolicy::UseProtocolCachePolicy;
    // Sent with every request.
    HttpHeaders defaultHeaders;

    const std::string& baseUrl() const { return baseUrl_; }
    HttpOperationQueue& queue() const { return *queue_; }
    // The URL of `path` against the base URL, or none when they form no URL.
    std::optional<Url> urlForPath(const std::string& path) const;

    std::shared_ptr<HttpOperation> GET(const std::string& path, const Json& parameters, JsonSuccess success,
                                       Failure failure);
    std::shared_ptr<HttpOperation> POST(const std::string& path, const Json& parameters, JsonSuccess success,
                                        Failure failure);
    std::shared_ptr<HttpOperation> PUT(const std::string& path, const Json& parameters, JsonSuccess success,
                                       Failure failure);
    // Text parameters first, then the parts, as multipart/form-data.
    std::shared_ptr<HttpOperation> multipartPOST(const std::string& path, const Json& parameters,
                                                 const std::vector<UploadPart>& parts, JsonSuccess success,
                                                 Failure failure);
    // A GET whose raw body is handed over; with a destination it is first written there
    // (atomically, off the main thread).
    std::shared_ptr<HttpOperation> download(const std::string& path, const Json& parameters, DataSuccess success,
                                            Failure failure,
                                            std::optional<std::filesystem::path> destination = std::nullopt);

    // Checks a reply against the status and content-type rules above.
    std::optional<Error> validate(const UrlResponse& response, const std::string& data) const;

private:
    enum class Reply { Json, Data };
    static std::optional<Error> validateReply(const std::set<std::string>& acceptableContentTypes,
                                              const UrlResponse& response, const std::string& data);
    std::optional<UrlRequest> makeRequest(const std::string& method, const std::string& path,
                                          const Json& parameters) const;
    std::shared_ptr<HttpOperation> enqueue(std::optional<UrlRequest> request, const std::string& path, Reply reply,
                                           JsonSuccess jsonSuccess, DataSuccess dataSuccess, Failure failure,
                                           std::optional<std::filesystem::path> destination = std::nullopt);

    std::string baseUrl_;
    HttpOperationQueue* queue_;
};

}  // namespace fnd
