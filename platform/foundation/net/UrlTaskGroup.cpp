/*
 * Hands out a fixed number of run places under one mutex. A task comes in through enter, which
 * books it as running or queues it, and goes out through leave, which passes its place to the
 * first queued task that is not ending. leave only books and returns that task, so the caller has
 * to start it.
 */
#include "platform/foundation/net/UrlTaskGroup.h"

#include "platform/foundation/net/UrlTask.h"

#include <algorithm>

namespace fnd {

// A limit of 0 becomes 1: without any place, enter would queue tasks that no leave could ever
// release.
UrlTaskGroup::UrlTaskGroup(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}

std::size_t UrlTaskGroup::runningCount() const {
    std::lock_guard lock(mutex_);
    return running_.size();
}

std::size_t UrlTaskGroup::waitingCount() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool UrlTaskGroup::enter(const std::shared_ptr<UrlTask>& task) {
    std::lock_guard lock(mutex_);
    // Checked under the lock: an end that comes later finds the task here and leaves.
    if (task->isEnding()) return false;
    if (running_.size() < limit_) {
        // Only the address is kept, for leave to compare, so the group does not keep a running
        // task alive.
        running_.push_back(task.get());
        return true;
    }
    waiting_.push_back(task);
    return false;
}

std::shared_ptr<UrlTask> UrlTaskGroup::leave(const UrlTask& task) {
    std::vector<std::shared_ptr<UrlTask>> ended;
    std::shared_ptr<UrlTask> next;
    {
        std::lock_guard lock(mutex_);
        const auto running = std::find(running_.begin(), running_.end(), &task);
        // A task that was not running frees no place, so nothing is started for it. A second leave
        // finds the task in neither list and changes nothing.
        if (running == running_.end()) {
            const auto waiting = std::find_if(waiting_.begin(), waiting_.end(),
                                              [&](const auto& candidate) { return candidate.get() == &task; });
            if (waiting != waiting_.end()) {
                ended.push_back(std::move(*waiting));
                waiting_.erase(waiting);
            }
            return nullptr;
        }
        running_.erase(running);
        // With an ending A and then B in the queue, A is dropped and B takes the place.
        while (!waiting_.empty() && !next) {
            auto candidate = std::move(waiting_.front());
            waiting_.pop_front();
            if (candidate->isEnding()) {
                ended.push_back(std::move(candidate));
            } else {
                running_.push_back(candidate.get());
                next = std::move(candidate);
            }
        }
    }
    // `ended` goes here, outside the lock: the last hold on a task may run its owners' destructors.
    return next;
}

}  // namespace fnd
