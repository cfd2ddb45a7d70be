/*
 * Runs queued tasks in order of arrival on threads that are started only as load demands, up to
 * the width. async() queues a task and either starts a worker or wakes one; each worker loops
 * between waiting and running with the mutex released. One mutex guards the queue and the
 * counters, and becameIdle_ is signalled once nothing is queued or running.
 */
#include "platform/foundation/WorkQueue.h"

#include <algorithm>
#include <chrono>

namespace fnd {

WorkQueue::WorkQueue(std::string name, int width) : name_(std::move(name)), width_(std::max(1, width)) {}

WorkQueue::~WorkQueue() {
    // Declared outside the locked block so that the dropped tasks, and whatever they captured, are
    // destroyed after the mutex is released.
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(pending_);
    }
    workAvailable_.notify_all();
    // Once stopping_ is set async() adds no more threads, so the vector can be walked without the
    // lock.
    for (auto& worker : workers_) worker.join();
}

WorkQueue& WorkQueue::global() {
    // Kept for the whole process: work may still be queued while the program exits.
    static WorkQueue* const queue =
        new WorkQueue("global", static_cast<int>(std::max(4u, std::thread::hardware_concurrency())));
    return *queue;
}

void WorkQueue::async(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    pending_.push_back(std::move(task));
    // Idle workers that were woken but have not taken their task yet are no help for this
    // one: a new worker starts whenever the waiting tasks outnumber the idle workers.
    if (static_cast<int>(pending_.size()) > idleWorkers_ && static_cast<int>(workers_.size()) < width_) {
        workers_.emplace_back([this] { workerLoop(); });
    } else {
        workAvailable_.notify_one();
    }
}

void WorkQueue::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleWorkers_;
        workAvailable_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        --idleWorkers_;
        if (stopping_) return;
        Task task = std::move(pending_.front());
        pending_.pop_front();
        ++running_;
        lock.unlock();
        task();
        // Frees the captures while unlocked and still counted as running, so waitUntilIdle()
        // returns only after they are gone.
        task = nullptr;
        lock.lock();
        --running_;
        if (running_ == 0 && pending_.empty()) becameIdle_.notify_all();
    }
}

void WorkQueue::cancelPending() {
    std::deque<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
        // If tasks are still running, the last worker to finish sends this signal instead.
        if (running_ == 0) becameIdle_.notify_all();
    }
}

void WorkQueue::waitUntilIdle() {
    std::unique_lock lock(mutex_);
    becameIdle_.wait(lock, [this] { return running_ == 0 && pending_.empty(); });
}

bool WorkQueue::waitUntilIdleFor(double seconds) {
    std::unique_lock lock(mutex_);
    return becameIdle_.wait_for(lock, std::chrono::duration<double>(seconds),
                                [this] { return running_ == 0 && pending_.empty(); });
}

bool WorkQueue::isIdle() const {
    std::lock_guard lock(mutex_);
    return running_ == 0 && pending_.empty();
}

std::size_t WorkQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace fnd
