#include "platform/foundation/Semaphore.h"

#include "platform/foundation/RunLoop.h"

#include <chrono>

namespace fnd {

void Semaphore::signal() {
    Task continuation;
    {
        std::lock_guard lock(mutex_);
        if (continuations_.empty()) {
            ++count_;
        } else {
            continuation = std::move(continuations_.front());
            continuations_.pop_front();
        }
    }
    if (continuation) {
        RunLoop::main().post(std::move(continuation));
    } else {
        available_.notify_one();
    }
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
    {
        std::lock_guard lock(mutex_);
        if (count_ <= 0) {
            continuations_.push_back(std::move(continuation));
            return;
        }
        --count_;
    }
    RunLoop::main().post(std::move(continuation));
}

}  // namespace fnd
