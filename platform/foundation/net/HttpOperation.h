#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/net/UrlRequest.h"
#include "platform/foundation/net/UrlResponse.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {

class UrlTask;

// One request of the operation-based HTTP client, run by an HttpOperationQueue. Its
// completion runs on the main loop exactly once, with -999 when it was cancelled.
class HttpOperation : public std::enable_shared_from_this<HttpOperation> {
public:
    using Completion =
        std::function<void(HttpOperation&, const UrlResponse&, const std::string& data, const std::optional<Error>&)>;
    using ProgressHandler = std::function<void(std::int64_t done, std::int64_t expected)>;

    static std::shared_ptr<HttpOperation> create(UrlRequest request, Completion completion);

    // A caller's mark, for HttpOperationQueue::cancelOperationsWithTag.
    std::uint64_t tag() const { return tag_; }
    void setTag(std::uint64_t tag) { tag_ = tag; }
    // Upload and download progress on the main loop. A queue may start the operation as soon as
    // it is added, so a handler set on a running operation is handed to its transfer at once.
    void setUploadProgressHandler(ProgressHandler handler);
    void setDownloadProgressHandler(ProgressHandler handler);

    const UrlRequest& request() const { return request_; }
    std::optional<UrlResponse> response() const { return response_; }
    bool isExecuting() const { return started_ && !finished_; }
    bool isFinished() const { return finished_; }
    bool isCancelled() const { return cancelled_; }

    void cancel();

private:
    friend class HttpOperationQueue;
    HttpOperation(UrlRequest request, Completion completion);
    // Starts the transfer; `done` runs on the main loop after the completion.
    void start(std::function<void()> done);
    void finish(const UrlResponse& response, const std::string& data, const std::optional<Error>& error);

    UrlRequest request_;
    Completion completion_;
    ProgressHandler uploadProgress_;
    ProgressHandler downloadProgress_;
    std::function<void()> done_;
    std::shared_ptr<UrlTask> task_;
    std::optional<UrlResponse> response_;
    std::uint64_t tag_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
};

}  // namespace fnd
