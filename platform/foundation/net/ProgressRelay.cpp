#include "platform/foundation/net/ProgressRelay.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <utility>

namespace fnd {

std::shared_ptr<ProgressRelay> ProgressRelay::create(Report report) {
    return std::shared_ptr<ProgressRelay>(new ProgressRelay(std::move(report)));
}

void ProgressRelay::update(std::int64_t done, std::int64_t expected) {
    std::unique_lock lock(mutex_);
    latest_ = Count{done, expected};
    if (queued_) return;  // the report on its way will tell this count
    queued_ = true;
    const double now = Clock::current().uptime();
    const double at = std::max(now, nextReport_);
    nextReport_ = at + kIntervalSeconds;
    auto report = [self = shared_from_this()] { self->deliver(); };
    if (at <= now) {
        lock.unlock();
        RunLoop::main().post(std::move(report));
        return;
    }
    // Made under the lock, so that stop() finds the call to cancel.
    delayed_ = RunLoop::main().postAfter(at - now, std::move(report));
}

void ProgressRelay::deliver() {
    {
        std::lock_guard lock(mutex_);
        queued_ = false;
        delayed_ = 0;
    }
    flush();
}

void ProgressRelay::flush() {
    Count latest;
    {
        std::lock_guard lock(mutex_);
        latest = latest_;
    }
    if (!report_ || latest.done < 0 || latest == told_) return;
    told_ = latest;
    report_(latest.done, latest.expected);
}

void ProgressRelay::stop() {
    report_ = nullptr;
    TaskId delayed = 0;
    {
        std::lock_guard lock(mutex_);
        queued_ = true;  // later updates queue nothing
        delayed = std::exchange(delayed_, 0);
    }
    if (delayed) RunLoop::main().cancel(delayed);
}

}  // namespace fnd
