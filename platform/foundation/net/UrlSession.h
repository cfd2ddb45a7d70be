#pragma once

#include "platform/foundation/net/UrlTask.h"

#include <cstddef>
#include <mutex>

namespace fnd {

// The URL loader. Transfers run on one network thread (libcurl); every completion and event
// is delivered on the main run loop.
class UrlSession {
public:
    // A suspended task: call resume(). The completion gets the final response, the body and
    // the error (none on success; an HTTP error status is not an error at this level). The
    // body is bounded (UrlTask::setMaximumBodyBytes), by kDefaultMaximumBodyBytes unless set.
    static std::shared_ptr<UrlTask> dataTask(UrlRequest request, UrlTask::Completion completion);
    // A delegate-driven transfer, started at once unless told otherwise. The task holds
    // the delegate until it ends. The body is bounded as a data task's.
    static std::shared_ptr<UrlTask> connection(UrlRequest request, std::shared_ptr<UrlConnectionDelegate> delegate,
                                               bool startImmediately = true);
    // A suspended task whose body goes to `sink` on the network thread; the completion's
    // data is empty.
    static std::shared_ptr<UrlTask> sinkTask(UrlRequest request, std::shared_ptr<UrlBodySink> sink,
                                             UrlTask::Completion completion);

    struct SyncResult {
        UrlResponse response;
        std::string data;
        std::optional<Error> error;
    };
    // Loads on the calling thread's behalf and waits for the end, its body bounded by
    // kDefaultMaximumBodyBytes. For background threads only: on the main thread it refuses at
    // once with an error (the main loop must run).
    static SyncResult sendSynchronousRequest(UrlRequest request);

    // Synchronous loads that another thread may stop, each with a bound on its body (a reader
    // of outside data on a background thread that must end at once when its owner goes).
    class SynchronousLoads {
    public:
        // A longer body ends the load with -1103 (0: kDefaultMaximumBodyBytes).
        explicit SynchronousLoads(std::size_t maxBodyBytes = kDefaultMaximumBodyBytes) : maxBodyBytes_(maxBodyBytes) {}
        // As sendSynchronousRequest; once cancelled, it refuses at once with -999.
        SyncResult send(UrlRequest request);
        // Any thread: the load in progress ends at once with -999, and every later one too.
        void cancel();
        bool isCancelled() const;
        // A load is in progress.
        bool isLoading() const;

    private:
        mutable std::mutex mutex_;
        std::shared_ptr<UrlTask> running_;
        bool cancelled_ = false;
        const std::size_t maxBodyBytes_;
    };

private:
    static SyncResult runSynchronously(const std::shared_ptr<UrlTask>& task);
};

}  // namespace fnd
