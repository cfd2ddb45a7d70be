/*
 * Builds tasks for the different ways of loading and decides how the end of each is reported. Each
 * task gets a finalHandler_ that passes the outcome to a completion, a delegate or a waiting
 * thread. That handler must be in place before resume(). SynchronousLoads adds a mutex-guarded
 * record of the running task so that another thread can cancel it.
 */
#include "platform/foundation/net/UrlSession.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/UrlError.h"

#include <future>

namespace fnd {

std::shared_ptr<UrlTask> UrlSession::dataTask(UrlRequest request, UrlTask::Completion completion) {
    std::shared_ptr<UrlTask> task(new UrlTask(UrlTask::Mode::Completion, std::move(request)));
    task->completion_ = std::move(completion);
    // The task owns this handler, so capturing the shared_ptr would make the task keep itself
    // alive; the raw pointer avoids that cycle.
    UrlTask* raw = task.get();
    task->finalHandler_ = [raw](const UrlResponse& response, std::string data, const std::optional<Error>& error) {
        if (raw->completion_) raw->completion_(response, data, error);
    };
    return task;
}

std::shared_ptr<UrlTask> UrlSession::connection(UrlRequest request, std::shared_ptr<UrlConnectionDelegate> delegate,
                                                bool startImmediately) {
    std::shared_ptr<UrlTask> task(new UrlTask(UrlTask::Mode::Delegate, std::move(request)));
    // The base class ignores events and accepts proposed redirects, so the handler below can call
    // the delegate without a null check.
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

namespace {

// An empty description keeps the standard text for the code. The response returned has status 0,
// so its isValid() is false.
UrlSession::SyncResult refusedSynchronousLoad(const UrlRequest& request, long code, const std::string& description) {
    Error error = makeUrlError(code, request.url.absoluteString());
    if (!description.empty()) {
        error.localizedDescription = description;
        error.userInfo[kLocalizedDescriptionKey] = description;
    }
    return {UrlResponse(), std::string(), error};
}

}  // namespace

// The handler refers to the promise on this stack frame, and get() blocks until the handler fills
// it. The handler has to run exactly once: without a call the wait never ends, and a second
// set_value would throw.
UrlSession::SyncResult UrlSession::runSynchronously(const std::shared_ptr<UrlTask>& task) {
    std::promise<SyncResult> promise;
    auto future = promise.get_future();
    task->finalHandler_ = [&promise](const UrlResponse& response, std::string data, const std::optional<Error>& error) {
        promise.set_value(SyncResult{response, std::move(data), error});
    };
    task->resume();
    return future.get();
}

UrlSession::SyncResult UrlSession::sendSynchronousRequest(UrlRequest request) {
    if (RunLoop::isMainThread()) {
        return refusedSynchronousLoad(request, kUrlErrorUnknown, "synchronous loading is refused on the main thread");
    }
    return runSynchronously(std::shared_ptr<UrlTask>(new UrlTask(UrlTask::Mode::Synchronous, std::move(request))));
}

UrlSession::SyncResult UrlSession::SynchronousLoads::send(UrlRequest request) {
    if (RunLoop::isMainThread()) {
        return refusedSynchronousLoad(request, kUrlErrorUnknown, "synchronous loading is refused on the main thread");
    }
    std::shared_ptr<UrlTask> task(new UrlTask(UrlTask::Mode::Synchronous, std::move(request)));
    task->setMaximumBodyBytes(maxBodyBytes_);
    {
        // The check and the store share one lock, so a concurrent cancel() either finds the task
        // here or has set cancelled_ first, and the load is refused.
        const std::lock_guard lock(mutex_);
        // The request was moved into the task, so the failing URL is read back from there.
        if (cancelled_) return refusedSynchronousLoad(task->originalRequest(), kUrlErrorCancelled, "");
        running_ = task;
    }
    SyncResult result = runSynchronously(task);
    const std::lock_guard lock(mutex_);
    // cancel() may have taken the pointer already, so the slot is cleared only while it still
    // holds this task.
    if (running_ == task) running_.reset();
    return result;
}

void UrlSession::SynchronousLoads::cancel() {
    std::shared_ptr<UrlTask> running;
    {
        const std::lock_guard lock(mutex_);
        // Nothing sets this back to false; loading again after a cancellation takes a new object.
        cancelled_ = true;
        running = std::move(running_);
    }
    // The task is cancelled after the lock is released, so mutex_ is not held during a call into
    // the task.
    if (running) running->cancel();
}

bool UrlSession::SynchronousLoads::isLoading() const {
    const std::lock_guard lock(mutex_);
    // This turns false as soon as cancel() takes the task, even if send() has not returned yet.
    return running_ != nullptr;
}

bool UrlSession::SynchronousLoads::isCancelled() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

}  // namespace fnd
