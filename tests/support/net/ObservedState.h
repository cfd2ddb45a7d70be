#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qvtest {

// What a test peer's I/O thread records and the test reads: one value under a lock, changed by
// the I/O thread and waited on by the test (in real time).
template <typename Value>
class ObservedState {
public:
    template <typename Predicate>
    bool waitFor(double seconds, Predicate predicate) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return predicate(value_); });
    }

    Value snapshot() const {
        const std::lock_guard lock(mutex_);
        return value_;
    }

    // What `reader` answers about the value, without copying it.
    template <typename Reader>
    auto read(Reader reader) const {
        const std::lock_guard lock(mutex_);
        return reader(value_);
    }

    template <typename Change>
    void update(Change change) {
        {
            const std::lock_guard lock(mutex_);
            change(value_);
        }
        changed_.notify_all();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Value value_;
};

}  // namespace qvtest
