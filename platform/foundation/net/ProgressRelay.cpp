/*
 * Throttles progress reports between threads: update() stores the newest count and posts at most
 * one deliver() at a time, which goes through flush() to call the receiver outside the lock.
 */
#include "platform/foundation/net/ProgressRelay.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

namespace fnd {

ProgressRelay::ProgressRelay(Report report, double firstReport)
    : report_(std::move(report)), nextReport_(firstReport) {}

std::shared_ptr<ProgressRelay> ProgressRelay::create(Report report) {
    const double firstReport = Clock::current().uptime() + kIntervalSeconds;
    return std::shared_ptr<ProgressRelay>(new ProgressRelay(std::move(report), firstReport));
}

void ProgressRelay::update(std::int64_t done, std::int64_t expected) {
    {
        std::lock_guard lock(mutex_);
        latest_ = Count{done, expected};
        if (queued_ || stopped_) return;  // a report on its way will tell this count
        const double now = Clock::current().uptime();
        if (now < nextReport_) return;
        queued_ = true;
        nextReport_ = now + kIntervalSeconds;
    }
    RunLoop::main().post([self = shared_from_this()] { self->deliver(); });
}

void ProgressRelay::deliver() {
    {
        std::lock_guard lock(mutex_);
        // Cleared before flush() copies the count: cleared later, an update() in between would
        // return early, relying on a report that had already read the older count.
        queued_ = false;
    }
    flush();
}

void ProgressRelay::flush() {
    Count latest;
    {
        std::lock_guard lock(mutex_);
        latest = latest_;
    }
    // A negative done means that update() has not stored a count yet.
    if (!report_ || latest.done < 0 || latest == told_) return;
    told_ = latest;
    report_(latest.done, latest.expected);
}

void ProgressRelay::stop() {
    report_ = nullptr;
    std::lock_guard lock(mutex_);
    stopped_ = true;
}

}  // namespace fnd
