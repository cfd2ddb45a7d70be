#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace fnd {

class UrlTask;

// Lets the tasks that share it run at most `limit` at a time. A task resumed while the limit is
// reached waits; the waiting ones start in the order they were resumed, each as soon as a
// running one ends. The place of a task that ends is handed on by the thread that ends it (the
// network thread for a finished exchange), so a waiting task starts without a trip through the
// main loop. Any thread.
class UrlTaskGroup {
public:
    explicit UrlTaskGroup(std::size_t limit);
    UrlTaskGroup(const UrlTaskGroup&) = delete;
    UrlTaskGroup& operator=(const UrlTaskGroup&) = delete;

    std::size_t limit() const { return limit_; }
    std::size_t runningCount() const;
    std::size_t waitingCount() const;

private:
    friend class UrlTask;
    // True when the task may start now; otherwise it waits in the group. A task already
    // ending neither starts nor waits.
    bool enter(const std::shared_ptr<UrlTask>& task);
    // The task ends (or stops waiting); the waiting task that takes its place, already counted
    // as running, when there is one.
    std::shared_ptr<UrlTask> leave(const UrlTask& task);

    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::vector<const UrlTask*> running_;
    std::deque<std::shared_ptr<UrlTask>> waiting_;
};

}  // namespace fnd
