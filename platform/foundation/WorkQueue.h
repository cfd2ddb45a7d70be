#pragma once

#include "platform/foundation/Task.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fnd {

// Background work: a queue runs at most `width` tasks at a time on its own threads
// (width 1 is a serial queue). Results go back to the main loop with RunLoop::post.
class WorkQueue {
public:
    explicit WorkQueue(std::string name, int width = 1);
    // Drops the work not started and waits for the running tasks to end.
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // The shared pool for short background jobs.
    static WorkQueue& global();

    void async(Task task);
    // Drops every task that has not started yet; running ones go on.
    void cancelPending();
    // Blocks until nothing is queued or running. Never call it from one of this queue's tasks.
    void waitUntilIdle();

    int width() const { return width_; }
    const std::string& name() const { return name_; }
    std::size_t pendingCount() const;
    // Nothing is queued or running.
    bool isIdle() const;

private:
    void workerLoop();

    const std::string name_;
    const int width_;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable becameIdle_;
    std::deque<Task> pending_;
    std::vector<std::thread> workers_;
    int idleWorkers_ = 0;
    int running_ = 0;
    bool stopping_ = false;
};

}  // namespace fnd
