/*
 * Fetches one http or https address into memory and reports the bytes or an error once. start ties
 * a size-limited body, a transfer and a deadline on the main loop to one shared state; whichever
 * finishes first calls end, and later calls do nothing.
 */
#include "PictureChannel/PictureFetch.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/net/Url.h"
#include "platform/foundation/net/UrlError.h"
#include "platform/foundation/net/UrlSession.h"

#include <atomic>
#include <mutex>

namespace {

// Keeps the body in memory up to the limit; the transfer fails once it passes it.
class LimitedBody final : public fnd::UrlBodySink {
public:
    bool sinkBegin(const fnd::UrlResponse& response) override {
        const std::lock_guard lock(mutex_);
        bytes_.clear();
        // Refuses an announced length over the limit before a byte is stored. A negative length
        // passes, and sinkWrite then does the counting.
        if (response.expectedContentLength > static_cast<std::int64_t>(PictureFetch::kLongestBody)) return refuse();
        return true;
    }
    bool sinkWrite(std::string_view chunk) override {
        const std::lock_guard lock(mutex_);
        // A body of exactly kLongestBody bytes is still accepted.
        if (bytes_.size() + chunk.size() > PictureFetch::kLongestBody) return refuse();
        bytes_.insert(bytes_.end(), chunk.begin(), chunk.end());
        return true;
    }
    std::optional<fnd::Error> sinkFinish(const fnd::UrlResponse&) override { return std::nullopt; }

    bool tooLong() const { return tooLong_; }
    fnd::Bytes take() {
        const std::lock_guard lock(mutex_);
        return std::move(bytes_);
    }

private:
    // Called with the mutex held, so it must not lock again.
    bool refuse() {
        tooLong_ = true;
        bytes_.clear();
        return false;
    }

    std::mutex mutex_;
    fnd::Bytes bytes_;
    // Atomic because tooLong reads it without the mutex.
    std::atomic<bool> tooLong_{false};
};

// What one fetch shares between its completion and its deadline: whichever comes first ends it.
struct FetchState {
    PictureFetch::Completion completion;
    fnd::TaskId deadline{};
    bool ended = false;

    void end(fnd::Bytes bytes, const std::optional<fnd::Error>& error) {
        if (ended) return;
        ended = true;
        fnd::RunLoop::main().cancel(deadline);
        // Moved out first, so the state no longer holds the callback while it runs.
        auto call = std::move(completion);
        if (call) call(std::move(bytes), error);
    }
};

}  // namespace

void PictureFetch::start(const std::string& url, Completion completion, bool allowsLocalNetwork) {
    auto state = std::make_shared<FetchState>();
    state->completion = std::move(completion);
    const auto parsed = fnd::Url::parse(url);
    if (!parsed || (parsed->scheme() != "http" && parsed->scheme() != "https")) {
        // Posted, not called directly, so the caller gets even this error after start has
        // returned.
        fnd::RunLoop::main().post([state, url] { state->end({}, fnd::makeUrlError(fnd::kUrlErrorUnsupportedUrl, url)); });
        return;
    }
    auto body = std::make_shared<LimitedBody>();
    fnd::UrlRequest request(*parsed);
    request.allowsLocalNetwork = allowsLocalNetwork;
    auto task = fnd::UrlSession::sinkTask(
        std::move(request), body,
        [state, body, url](const fnd::UrlResponse& response, const std::string&, const std::optional<fnd::Error>& error) {
            // Tested before the general error, so that a refused body is reported as too long and
            // not as whatever error the stopped transfer gives.
            if (body->tooLong()) return state->end({}, fnd::makeUrlError(kUrlErrorDataLengthExceedsMaximum, url));
            if (error) return state->end({}, error);
            if (response.statusCode < 200 || response.statusCode > 299) {
                return state->end({}, fnd::makeUrlError(fnd::kUrlErrorBadServerResponse, url));
            }
            state->end(body->take(), std::nullopt);
        });
    const std::weak_ptr<fnd::UrlTask> weakTask = task;
    // Set before resume, so that end finds the id to cancel however soon the transfer finishes.
    state->deadline = fnd::RunLoop::main().postAfter(kDeadlineSeconds, [state, weakTask, url] {
        // Ends before cancelling, so that the caller gets the timeout and not an error from the
        // cancelled transfer.
        state->end({}, fnd::makeUrlError(fnd::kUrlErrorTimedOut, url));
        if (const auto running = weakTask.lock()) running->cancel();
    });
    task->resume();
}
