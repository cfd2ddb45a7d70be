/*
 * Keeps one run loop entry per waiting timer and swaps it whenever the fire time changes.
 * Scheduling, moving the date and repeating all go through reschedule(), which withdraws the old
 * entry before adding a new one; an entry id of 0 means none is held. When the entry comes due,
 * fireFromLoop() sets up the next firing and then runs the action.
 */
#include "platform/foundation/Timer.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <utility>

namespace fnd {

namespace {

constexpr double kMinimumInterval = 0.001;

}  // namespace

Timer::Timer(double interval, bool repeats, Action action)
    : interval_(std::max(interval, kMinimumInterval)), repeats_(repeats), action_(std::move(action)) {}

Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::create(double interval, bool repeats, Action action) {
    return std::shared_ptr<Timer>(new Timer(interval, repeats, std::move(action)));
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Action action) {
    auto timer = create(interval, repeats, std::move(action));
    timer->schedule();
    return timer;
}

void Timer::schedule() {
    if (!valid_ || scheduled_) return;
    scheduled_ = true;
    fireDate_ = Clock::current().uptime() + interval_;
    reschedule();
}

void Timer::reschedule() {
    RunLoop& loop = RunLoop::main();
    if (entryId_ != 0) loop.unschedule(std::exchange(entryId_, 0));
    if (!valid_ || !scheduled_ || isPaused()) return;
    entryId_ = loop.schedule(fireDate_, RunLoop::Entry{nullptr, shared_from_this(), nullptr});
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    action_ = nullptr;
    if (entryId_ != 0) RunLoop::main().unschedule(std::exchange(entryId_, 0));
}

void Timer::fire() {
    if (!valid_) return;
    // Keep the action (and what it captured) alive even if it invalidates this timer.
    const Action action = action_;
    // Invalidating below can make the loop drop its reference, so this one keeps the timer alive
    // until fire() returns.
    const auto self = shared_from_this();
    if (action) action(*this);
    if (!repeats_) invalidate();
}

void Timer::fireFromLoop() {
    entryId_ = 0;
    if (!valid_) return;
    if (repeats_) {
        // The next firing follows the schedule, not the moment of this call; missed
        // ticks are skipped rather than delivered in a burst.
        const double now = Clock::current().uptime();
        // With interval 1, a fire date of 10 and now at 12.5, the date steps through 11 and 12 to
        // 13.
        do {
            fireDate_ += interval_;
        } while (fireDate_ <= now);
        // Done before the action runs, so that a date set or an invalidation made by the action
        // has the last word.
        reschedule();
    }
    fire();
}

void Timer::setFireDate(double uptime) {
    if (!valid_) return;
    fireDate_ = uptime;
    scheduled_ = true;
    reschedule();
}

void Timer::resume(double afterSeconds) {
    setFireDate(Clock::current().uptime() + std::max(0.0, afterSeconds));
}

}  // namespace fnd
