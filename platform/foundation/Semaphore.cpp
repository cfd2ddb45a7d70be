/*
 * A counting semaphore with two kinds of waiter: threads blocked on a condition variable, and
 * continuations run by the main loop. A signal goes to the oldest continuation if there is one and
 * raises the count only otherwise. signal() and giveUp() both remove a waiter from the queue under
 * the mutex, so whichever comes first decides its result and it runs at most once.
 */
#include "platform/foundation/Semaphore.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>

namespace fnd {

Semaphore::~Semaphore() {
    // The time-limit tasks capture `this`, so pending ones are cancelled here. Continuations still
    // queued are dropped without being run.
    for (const auto& waiter : continuations_) {
        if (waiter->timeLimit != 0) RunLoop::main().cancel(waiter->timeLimit);
    }
}

void Semaphore::signal() {
    std::shared_ptr<Waiter> waiter;
    {
        std::lock_guard lock(mutex_);
        if (continuations_.empty()) {
            ++count_;
        } else {
            // The signal passes straight to this waiter: `count_` stays at 0, so no blocked thread
            // can take it as well.
            waiter = std::move(continuations_.front());
            continuations_.pop_front();
        }
    }
    if (!waiter) {
        available_.notify_one();
        return;
    }
    if (waiter->timeLimit != 0) RunLoop::main().cancel(waiter->timeLimit);
    RunLoop::main().post([waiter] { waiter->run(true); });
}

void Semaphore::wait() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return count_ > 0; });
    --count_;
}

bool Semaphore::waitFor(double seconds) {
    std::unique_lock lock(mutex_);
    const auto limit = std::chrono::duration<double>(seconds);
    if (!available_.wait_for(lock, limit, [this] { return count_ > 0; })) return false;
    --count_;
    return true;
}

bool Semaphore::tryWait() {
    std::lock_guard lock(mutex_);
    if (count_ <= 0) return false;
    --count_;
    return true;
}

void Semaphore::whenAvailable(Task continuation) {
    // A negative time means no limit.
    whenAvailable([continuation = std::move(continuation)](bool) { continuation(); }, -1);
}

void Semaphore::whenAvailable(std::function<void(bool obtained)> continuation, double seconds) {
    auto waiter = std::make_shared<Waiter>();
    waiter->run = std::move(continuation);
    {
        std::lock_guard lock(mutex_);
        if (count_ <= 0) {
            continuations_.push_back(waiter);
            // Scheduled under the lock, so that a signal cannot serve the waiter before the
            // time limit's id is known (it would fail to cancel it).
            if (seconds >= 0) {
                const std::weak_ptr<Waiter> weakWaiter = waiter;
                waiter->timeLimit = RunLoop::main().postAfter(seconds, [this, weakWaiter] {
                    if (const auto pending = weakWaiter.lock()) giveUp(pending);
                });
            }
            return;
        }
        --count_;
    }
    // Posted even though a unit was free, so the continuation never runs inside this call.
    RunLoop::main().post([waiter] { waiter->run(true); });
}

void Semaphore::giveUp(const std::shared_ptr<Waiter>& waiter) {
    {
        std::lock_guard lock(mutex_);
        const auto found = std::find(continuations_.begin(), continuations_.end(), waiter);
        // Served by a signal meanwhile: its continuation is on the way with true.
        if (found == continuations_.end()) return;
        continuations_.erase(found);
    }
    // Already on the main loop, so it is called directly, outside the lock so that it may use the
    // semaphore again.
    waiter->run(false);
}

}  // namespace fnd
