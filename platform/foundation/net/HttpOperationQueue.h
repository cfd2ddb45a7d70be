#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace fnd {

class HttpOperation;

// Runs HTTP operations at most `width` at a time, in the order they were added. Used from
// the main thread.
class HttpOperationQueue {
public:
    explicit HttpOperationQueue(int width = kDefaultWidth);

    // The process-wide queue at the default width.
    static HttpOperationQueue& shared();

    void addOperation(std::shared_ptr<HttpOperation> operation);
    void cancelOperationsWithTag(std::uint64_t tag);
    void cancelAllOperations();

    int width() const { return width_; }
    // Operations waiting or running.
    std::size_t operationCount() const { return waiting_.size() + running_.size(); }
    std::vector<std::shared_ptr<HttpOperation>> operations() const;

    // Forgets every operation, as a new process would have none: the transfers of a test case
    // are torn down without reporting, so their operations would hold their places for good.
    void resetForTesting();

    static constexpr int kDefaultWidth = 6;

private:
    void startWaiting();
    void operationDone(const HttpOperation* operation);

    const int width_;
    std::deque<std::shared_ptr<HttpOperation>> waiting_;
    std::vector<std::shared_ptr<HttpOperation>> running_;
};

}  // namespace fnd
