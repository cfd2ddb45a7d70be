#pragma once

#include "platform/foundation/net/UrlTask.h"

namespace fnd {

// The URL loader. Transfers run on one network thread (libcurl); every completion and event
// is delivered on the main run loop.
class UrlSession {
public:
    // A suspended task: call resume(). The completion gets the final response, the body and
    // the error (none on success; an HTTP error status is not an error at this level).
    static std::shared_ptr<UrlTask> dataTask(UrlRequest request, UrlTask::Completion completion);
    // A delegate-driven transfer, started at once unless told otherwise. The task holds
    // the delegate until it ends.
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
    // Loads on the calling thread's behalf and waits for the end. For background threads
    // only: on the main thread it refuses at once with an error (the main loop must run).
    static SyncResult sendSynchronousRequest(UrlRequest request);
};

}  // namespace fnd
