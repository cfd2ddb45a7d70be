#include "platform/foundation/net/UrlSession.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlError.h"

#include <future>

namespace fnd {

std::shared_ptr<UrlTask> UrlSession::dataTask(UrlRequest request, UrlTask::Completion completion) {
    std::shared_ptr<UrlTask> task(new UrlTask(UrlTask::Mode::Completion, std::move(request)));
    task->completion_ = std::move(completion);
    UrlTask* raw = task.get();
    task->finalHandler_ = [raw](const UrlResponse& response, std::string data, const std::optional<Error>& error) {
        if (raw->completion_) raw->completion_(response, data, error);
    };
    return task;
}

std::shared_ptr<UrlTask> UrlSession::connection(UrlRequest request, std::shared_ptr<UrlConnectionDelegate> delegate,
                                                bool startImmediately) {
    std::shared_ptr<UrlTask> task(new UrlTask(UrlTask::Mode::Delegate, std::move(request)));
    if (!delegate) delegate = std::make_shared<UrlConnectionDelegate>();
    task->delegate_ = std::move(delegate);
    UrlTask* raw = task.get();
    task->finalHandler_ = [raw](const UrlResponse&, std::string, const std::optional<Error>& error) {
        if (error) {
            raw->delegate_->connectionDidFailWithError(*raw, *error);
        } else {
            raw->delegate_->connectionDidFinishLoading(*raw);
        }
    };
    if (startImmediately) task->resume();
    return task;
}

std::shared_ptr<UrlTask> UrlSession::sinkTask(UrlRequest request, std::shared_ptr<UrlBodySink> sink,
                                              UrlTask::Completion completion) {
    std::shared_ptr<UrlTask> task(new UrlTask(UrlTask::Mode::Sink, std::move(request)));
    task->sink_ = std::move(sink);
    task->completion_ = std::move(completion);
    UrlTask* raw = task.get();
    task->finalHandler_ = [raw](const UrlResponse& response, std::string, const std::optional<Error>& error) {
        if (raw->completion_) raw->completion_(response, std::string(), error);
    };
    return task;
}

UrlSession::SyncResult UrlSession::sendSynchronousRequest(UrlRequest request) {
    if (RunLoop::isMainThread()) {
        Error error = makeUrlError(kUrlErrorUnknown, request.url.absoluteString());
        error.localizedDescription = "synchronous loading is refused on the main thread";
        error.userInfo[kLocalizedDescriptionKey] = error.localizedDescription;
        return {UrlResponse(), std::string(), error};
    }
    std::shared_ptr<UrlTask> task(new UrlTask(UrlTask::Mode::Synchronous, std::move(request)));
    std::promise<SyncResult> promise;
    auto future = promise.get_future();
    task->finalHandler_ = [&promise](const UrlResponse& response, std::string data, const std::optional<Error>& error) {
        promise.set_value(SyncResult{response, std::move(data), error});
    };
    task->resume();
    return future.get();
}

}  // namespace fnd
