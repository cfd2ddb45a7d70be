#pragma once

#include "platform/foundation/Task.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace fnd {

// A counting semaphore. Background threads may block on it; the main loop instead
// hands a continuation to whenAvailable(), which runs on the main loop once a count
// is taken for it.
class Semaphore {
public:
    explicit Semaphore(long count = 0) : count_(count) {}

    void signal();
    void wait();
    // False when the time ran out first.
    bool waitFor(double seconds);
    bool tryWait();
    // Takes a count as soon as one is free, then posts `continuation` to the main loop.
    // Continuations are served before blocked waiters, in the order they were given.
    void whenAvailable(Task continuation);

private:
    std::mutex mutex_;
    std::condition_variable available_;
    long count_;
    std::deque<Task> continuations_;
};

}  // namespace fnd
