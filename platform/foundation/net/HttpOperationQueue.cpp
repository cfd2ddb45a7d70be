/*
 * Holds operations in two lists, waiting and running, and moves them from the first to the second
 * while places are free. Each finished operation reports to operationDone, which frees its place
 * and starts the next. Neither list is locked, so all calls and completion reports must come from
 * one thread.
 */
#include "platform/foundation/net/HttpOperationQueue.h"

#include "platform/foundation/net/HttpOperation.h"

#include <algorithm>

namespace fnd {

// A width of 0 or less becomes 1; otherwise no operation would ever start.
HttpOperationQueue::HttpOperationQueue(int width) : width_(std::max(1, width)) {}

HttpOperationQueue& HttpOperationQueue::shared() {
    static HttpOperationQueue queue;
    return queue;
}

void HttpOperationQueue::addOperation(std::shared_ptr<HttpOperation> operation) {
    if (!operation) return;
    waiting_.push_back(std::move(operation));
    startWaiting();
}

void HttpOperationQueue::startWaiting() {
    while (!waiting_.empty() && running_.size() < static_cast<std::size_t>(width_)) {
        auto operation = std::move(waiting_.front());
        waiting_.pop_front();
        // Listed as running before start, so that operationDone finds it even if the report comes
        // during that call.
        running_.push_back(operation);
        const HttpOperation* raw = operation.get();
        operation->start([this, raw] { operationDone(raw); });
    }
}

void HttpOperationQueue::operationDone(const HttpOperation* operation) {
    running_.erase(std::remove_if(running_.begin(), running_.end(),
                                  [&](const std::shared_ptr<HttpOperation>& o) { return o.get() == operation; }),
                   running_.end());
    startWaiting();
}

void HttpOperationQueue::cancelOperationsWithTag(std::uint64_t tag) {
    // Walks a copy, since cancelling may lead to operationDone, which changes the lists.
    for (const auto& operation : operations())
        if (operation->tag() == tag) operation->cancel();
}

void HttpOperationQueue::cancelAllOperations() {
    for (const auto& operation : operations()) operation->cancel();
}

void HttpOperationQueue::resetForTesting() {
    waiting_.clear();
    running_.clear();
}

std::vector<std::shared_ptr<HttpOperation>> HttpOperationQueue::operations() const {
    std::vector<std::shared_ptr<HttpOperation>> all(running_.begin(), running_.end());
    all.insert(all.end(), waiting_.begin(), waiting_.end());
    return all;
}

}  // namespace fnd
