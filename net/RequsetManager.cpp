#include "net/RequsetManager.h"

#include "core/Common.h"
#include "net/URLRequest.h"
#include "net/UserAgentCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WorkQueue.h"

#include <deque>
#include <mutex>

namespace {

std::shared_ptr<RequsetManager>& managerSlot() {
    static std::shared_ptr<RequsetManager> instance;
    return instance;
}

RequestResultPtr successResult(const std::optional<fnd::Json>& value, const std::optional<std::string>& text,
                               const std::string& bytes, const std::optional<fnd::UrlResponse>& response,
                               const std::string& url, bool last) {
    return RequestResultObj::create(1, value, std::nullopt, url, last, text, response, bytes);
}

RequestResultPtr failureResult(const fnd::Error& error, const std::optional<fnd::UrlResponse>& response,
                               const std::string& url, bool last) {
    fnd::log(error.localizedDescription);
    return RequestResultObj::create(2, std::nullopt, error, url, last, std::nullopt, response, std::nullopt);
}

// Builds and starts requests on the shared worker queue. A burst of requests (a screen asking
// for many at once) goes to one worker task that starts them one after another, in the order
// asked, instead of waking a worker for each: the requests arriving while that task is queued
// or running join it.
class RequestStarts {
public:
    static RequestStarts& shared() {
        // Never destroyed: a worker may still be starting requests while the process exits.
        static RequestStarts* const starts = new RequestStarts;
        return *starts;
    }

    void add(fnd::Task start) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.push_back(std::move(start));
            if (draining_) return;
            draining_ = true;
        }
        fnd::WorkQueue::global().async([this] { drain(); });
    }

    // The job that drains the requests may have been dropped with the queue's pending jobs:
    // the waiting requests go too, and the next request schedules a drain again.
    void dropWaiting() {
        const std::lock_guard lock(mutex_);
        waiting_.clear();
        draining_ = false;
    }

private:
    void drain() {
        for (;;) {
            std::deque<fnd::Task> batch;
            {
                const std::lock_guard lock(mutex_);
                if (waiting_.empty()) {
                    draining_ = false;
                    return;
                }
                batch.swap(waiting_);
            }
            for (auto& start : batch) start();
        }
    }

    std::mutex mutex_;
    std::deque<fnd::Task> waiting_;
    bool draining_ = false;
};

// Starts a GET with the common parameters and turns its outcome into one result.
void startGet(const std::string& rewrittenUrl, const std::string& resultUrl,
              std::function<void(const RequestResultPtr&)> deliver) {
    auto request = URLRequest::create();
    request->initURLRequsetWithURlstr(rewrittenUrl);
    request->getRequestStateFinishBlock(
        [deliver, resultUrl](const auto& value, const auto& text, const auto& bytes, const auto&, const auto& response) {
            deliver(successResult(value, text, bytes, response, resultUrl, true));
        },
        [deliver, resultUrl](const fnd::Error& error, const auto& response) {
            deliver(failureResult(error, response, resultUrl, true));
        });
}

}  // namespace

std::string RequsetManager::replacingCharForDomainWithURL(const std::string& url) {
    return Common::replacingCharForDomainWithURL(url);
}

const std::shared_ptr<RequsetManager>& RequsetManager::sharedRequest() {
    auto& slot = managerSlot();
    if (!slot) slot = std::make_shared<RequsetManager>();
    return slot;
}

void RequsetManager::dropUnstartedRequestsForTesting() { RequestStarts::shared().dropWaiting(); }

void RequsetManager::resetForTesting() {
    managerSlot().reset();
    URLRequest::resetForTesting();
    classUserAgentCache().resetForTesting();
}

void RequsetManager::requestFeedBackBlock(FeedBackBlock block, const std::string& url) {
    commentRequestWithUrlStr(url, std::move(block));
}

void RequsetManager::commentRequestWithUrlStr(const std::string& url, FeedBackBlock block) {
    if (!block) return;
    // The scheme setting is read here, on the caller's (main) thread, where the configuration lives.
    RequestStarts::shared().add([rewritten = replacingCharForDomainWithURL(url), url, block = std::move(block)] {
        startGet(rewritten, url, block);
    });
}

void RequsetManager::requestNoneParamFeedBackBlock(FeedBackBlock block, const std::string& url) {
    if (!block) return;
    RequestStarts::shared().add([rewritten = replacingCharForDomainWithURL(url), url, block = std::move(block)] {
        auto request = URLRequest::create();
        request->initNoneParamURLRequsetWithURlstr(rewritten);
        request->getRequestStateFinishBlock(
            [block, url](const auto& value, const auto& text, const auto& bytes, const auto& transfer,
                         const auto& response) {
                block(RequestResultObj::create(1, value, std::nullopt, url, true, text, bytes, response,
                                               transfer->allHeaderFidlds()));
            },
            [block, url](const fnd::Error& error, const auto& response) {
                block(failureResult(error, response, url, true));
            });
    });
}

void RequsetManager::requestFeedBackBlock(FeedBackBlock block, const std::vector<std::string>& list) {
    commentRequestWithUrlList(list, std::move(block), 0);
}

void RequsetManager::commentRequestWithUrlList(std::vector<std::string> list, FeedBackBlock block, std::size_t index) {
    if (index >= list.size()) return;
    list[index] = replacingCharForDomainWithURL(list[index]);
    const std::string url = list[index];
    // The last URL is known by its position: a list may hold the same text twice.
    const bool last = index + 1 == list.size();
    auto request = URLRequest::create();
    request->initURLRequsetWithURlstr(url);
    request->getRequestStateFinishBlock(
        [list, block, index, url, last](const auto& value, const auto& text, const auto& bytes, const auto&,
                                        const auto& response) {
            if (!block) return;
            block(successResult(value, text, bytes, response, url, last));
            if (!last) commentRequestWithUrlList(list, block, index + 1);
        },
        [list, block, index, url, last](const fnd::Error& error, const auto& response) {
            if (!block) return;
            if (last) {
                block(failureResult(error, response, url, true));
                return;
            }
            fnd::log(error.localizedDescription);
            commentRequestWithUrlList(list, block, index + 1);
        });
}

void RequsetManager::requestFeedBackBlockOnInstance(FeedBackBlock block, const std::string& url) {
    finishBlock = block;
    commentRequestWithUrlStrOnInstance(url, std::move(block));
}

// Each request keeps the callback it was started with, so overlapping requests on the shared
// instance never hand their results to one another's callers.
void RequsetManager::commentRequestWithUrlStrOnInstance(const std::string& url, FeedBackBlock block) {
    const auto rewritten = replacingCharForDomainWithURL(url);
    startGet(rewritten, rewritten, [block](const RequestResultPtr& result) {
        if (block) block(result);
    });
}

void RequsetManager::requestFeedBackBlockOnInstance(FeedBackBlock block, const std::vector<std::string>& list) {
    finishBlock = block;
    urlList = list;
    currentIndex = 0;
    commentRequestWithUrlListOnInstance(std::move(block));
}

void RequsetManager::commentRequestWithUrlListOnInstance(FeedBackBlock block) {
    if (urlList.empty()) return;
    const auto position = static_cast<std::size_t>(currentIndex % 2) % urlList.size();
    urlList[position] = replacingCharForDomainWithURL(urlList[position]);
    const auto url = urlList[position];
    const bool last = position + 1 == std::min<std::size_t>(urlList.size(), 2);
    startGet(url, url, [weak = weak_from_this(), block, last](const RequestResultPtr& result) {
        const auto self = weak.lock();
        if (!self || !block) return;
        result->allURLFinish = last;
        self->currentIndex = last ? 0 : self->currentIndex + 1;
        block(result);
        if (!last) self->commentRequestWithUrlListOnInstance(block);
    });
}
