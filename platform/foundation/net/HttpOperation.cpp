/*
 * Wraps one URL task so that a queue can run it and learn when it ends. Whether the transfer ends
 * by itself or the operation is cancelled before it starts, the result goes through a single
 * finishing step, which runs the caller's completion and then the queue's callback.
 */
#include "platform/foundation/net/HttpOperation.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"

namespace fnd {

HttpOperation::HttpOperation(UrlRequest request, Completion completion)
    : request_(std::move(request)), completion_(std::move(completion)) {}

std::shared_ptr<HttpOperation> HttpOperation::create(UrlRequest request, Completion completion) {
    return std::shared_ptr<HttpOperation>(new HttpOperation(std::move(request), std::move(completion)));
}

void HttpOperation::start(std::function<void()> done) {
    done_ = std::move(done);
    // An operation cancelled before its turn may already have finished; the callback still runs,
    // so whoever started it is told it is over.
    if (finished_) {
        if (done_) std::exchange(done_, nullptr)();
        return;
    }
    started_ = true;
    // The handler holds a strong reference, which keeps the operation alive until its result
    // arrives even if the caller drops it.
    task_ = UrlSession::dataTask(request_, [self = shared_from_this()](const UrlResponse& response,
                                                                      const std::string& data,
                                                                      const std::optional<Error>& error) {
        self->finish(response, data, error);
    });
    if (uploadProgress_) task_->setUploadProgressHandler(uploadProgress_);
    if (downloadProgress_) task_->setDownloadProgressHandler(downloadProgress_);
    task_->resume();
}

void HttpOperation::setUploadProgressHandler(ProgressHandler handler) {
    uploadProgress_ = std::move(handler);
    if (task_) task_->setUploadProgressHandler(uploadProgress_);
}

void HttpOperation::setDownloadProgressHandler(ProgressHandler handler) {
    downloadProgress_ = std::move(handler);
    if (task_) task_->setDownloadProgressHandler(downloadProgress_);
}

void HttpOperation::cancel() {
    if (finished_ || cancelled_) return;
    cancelled_ = true;
    if (task_) {
        task_->cancel();  // its -999 completion finishes the operation
        return;
    }
    // Not started yet: finish now; the queue drops it when its turn comes.
    auto self = shared_from_this();
    // Posted rather than called directly, so the completion does not run inside the caller's
    // cancel().
    RunLoop::main().post([self] {
        self->finish(UrlResponse(), std::string(), makeUrlError(kUrlErrorCancelled, self->request_.url.absoluteString()));
    });
}

void HttpOperation::finish(const UrlResponse& response, const std::string& data, const std::optional<Error>& error) {
    if (finished_) return;
    // Set before the callbacks run, so a cancel() made from the completion does nothing and a
    // second result is ignored.
    finished_ = true;
    if (response.isValid()) response_ = response;
    task_.reset();
    // Moved out so that whatever the completion captured is released when this call returns, even
    // if the operation lives on.
    auto completion = std::move(completion_);
    uploadProgress_ = nullptr;
    downloadProgress_ = nullptr;
    if (completion) completion(*this, response, data, error);
    // The member is cleared before the call, so the callback cannot run twice.
    if (done_) std::exchange(done_, nullptr)();
}

}  // namespace fnd
