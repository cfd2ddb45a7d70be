/*
 * Runs requests through a first-in, first-out queue with a limited number in flight. send() pairs
 * a request with a Deferred and hands back its promise; the queue starts the transfer when a slot
 * is free, and the completion callback settles the promise, frees the slot and starts the next
 * request. The queue is shared with those callbacks, so requests still waiting get their turn even
 * after the client is gone.
 */
#include "platform/foundation/net/PromiseUrlClient.h"

#include "platform/foundation/net/UrlSession.h"

#include <algorithm>

namespace fnd {

struct PromiseUrlClient::Queue : std::enable_shared_from_this<PromiseUrlClient::Queue> {
    struct Waiting {
        UrlRequest request;
        Deferred<NetworkResponse> deferred;
    };

    // A width below 1 becomes 1, since with 0 slots no request would ever start.
    explicit Queue(int w) : width(std::max(1, w)) {}

    void enqueue(Waiting item) {
        {
            std::lock_guard lock(mutex);
            waiting.push_back(std::move(item));
        }
        startWaiting();
    }

    // Starts one request per pass until the queue is empty or the slots are full. With width 5 and
    // 7 requests sent, 5 start and 2 wait; each completion drops running to 4 and lets one more
    // in.
    void startWaiting() {
        while (true) {
            Waiting next;
            {
                std::lock_guard lock(mutex);
                if (waiting.empty() || running >= static_cast<std::size_t>(width)) return;
                next = std::move(waiting.front());
                waiting.pop_front();
                // The slot is taken under the same lock as the check, so two threads cannot both
                // claim the last one.
                ++running;
            }
            auto deferred = next.deferred;
            // Called without the mutex, because the completion callback takes it again in
            // finished().
            auto task = UrlSession::dataTask(std::move(next.request),
                                             [self = shared_from_this(), deferred](const UrlResponse& response,
                                                                                  const std::string& data,
                                                                                  const std::optional<Error>& error) {
                                                 if (error) {
                                                     deferred.reject(*error);
                                                 } else {
                                                     deferred.resolve(NetworkResponse{response, data});
                                                 }
                                                 // Comes after the promise is settled: on the main
                                                 // thread its callbacks have then already run with
                                                 // this slot still counted, so with width 1 a request
                                                 // they send waits for this call.
                                                 self->finished();
                                             });
            task->resume();
        }
    }

    void finished() {
        {
            std::lock_guard lock(mutex);
            --running;
        }
        startWaiting();
    }

    // Never changes, so it is read without the mutex, which guards waiting and running.
    const int width;
    mutable std::mutex mutex;
    std::deque<Waiting> waiting;
    std::size_t running = 0;
};

PromiseUrlClient::PromiseUrlClient(int width) : queue_(std::make_shared<Queue>(width)) {}

Promise<NetworkResponse> PromiseUrlClient::send(UrlRequest request) {
    Deferred<NetworkResponse> deferred;
    queue_->enqueue({std::move(request), deferred});
    return deferred.promise();
}

Promise<NetworkResponse> PromiseUrlClient::get(const Url& url) { return send(UrlRequest(url)); }

Promise<NetworkResponse> PromiseUrlClient::post(const Url& url, std::string body, const std::string& contentType) {
    UrlRequest request(url);
    request.method = "POST";
    request.body = std::move(body);
    if (!contentType.empty()) request.headers.set("Content-Type", contentType);
    return send(std::move(request));
}

int PromiseUrlClient::width() const { return queue_->width; }

std::size_t PromiseUrlClient::runningCount() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->running;
}

std::size_t PromiseUrlClient::waitingCount() const {
    std::lock_guard lock(queue_->mutex);
    return queue_->waiting.size();
}

}  // namespace fnd
