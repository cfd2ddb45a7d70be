#pragma once

#include "platform/foundation/Task.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace fnd {

// A counting semaphore. Background threads may block on it; the main loop instead
// hands a continuation to whenAvailable(), which runs on the main loop once a count
// is taken for it.
class Semaphore {
public:
    explicit Semaphore(long count = 0) : count_(count) {}
    // Continuations still waiting never run; their time limits are cancelled.
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void signal();
    void wait();
    // False when the time ran out first.
    bool waitFor(double seconds);
    bool tryWait();
    // Takes a count as soon as one is free, then posts `continuation` to the main loop.
    // Continuations are served before blocked waiters, in the order they were given.
    void whenAvailable(Task continuation);
    // The same with a time limit on the main loop's clock: `continuation` runs on the main loop
    // with true once a count was taken for it, or with false (taking no count) when `seconds`
    // pass first. Either way it runs exactly once. Call on the main thread.
    void whenAvailable(std::function<void(bool obtained)> continuation, double seconds);

private:
    struct Waiter {
        std::function<void(bool)> run;
        TaskId timeLimit = 0;
    };
    void giveUp(const std::shared_ptr<Waiter>& waiter);

    std::mutex mutex_;
    std::condition_variable available_;
    long count_;
    std::deque<std::shared_ptr<Waiter>> continuations_;
};

}  // namespace fnd
