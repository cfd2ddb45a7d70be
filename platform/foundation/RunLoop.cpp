/*
 * Runs work on one thread from two sources: a queue of posted tasks and a map of delayed entries
 * sorted by due uptime. runUntilIdle drains both, and run, runUntil and advance build on it,
 * differing in how time passes between the rounds. One mutex guards this state and is released
 * before tasks run or are destroyed, since either may post again. PostBatch shares a thread-local
 * pointer with post(), which is how an open batch diverts a thread's posts.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PostBatch.h"
#include "platform/foundation/Timer.h"

#include <chrono>

namespace fnd {

namespace {

// A loop that keeps posting work to itself forever would never become idle.
constexpr int kMaxIdleRounds = 1'000'000;

// The batch open on this thread, if any: RunLoop::post adds to it.
thread_local std::vector<Task>* openBatch = nullptr;

}  // namespace

// The thread that first reaches main() becomes the main thread, until resetForTesting names
// another.
RunLoop::RunLoop() : mainThread_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main() {
    // Kept for the whole process: tasks and timers may be posted during exit.
    static RunLoop* const loop = new RunLoop();
    return *loop;
}

bool RunLoop::isMainThread() {
    RunLoop& loop = main();
    std::lock_guard lock(loop.mutex_);
    return loop.mainThread_ == std::this_thread::get_id();
}

PostBatch::PostBatch() : outermost_(openBatch == nullptr) {
    if (outermost_) openBatch = &tasks_;
}

PostBatch::~PostBatch() {
    if (!outermost_) return;
    // Cleared before posting; otherwise post() would collect the task back into this closing batch
    // and it would be lost.
    openBatch = nullptr;
    if (tasks_.empty()) return;
    if (tasks_.size() == 1) {
        RunLoop::main().post(std::move(tasks_.front()));
        return;
    }
    RunLoop::main().post([tasks = std::move(tasks_)] {
        for (const auto& task : tasks) task();
    });
}

bool PostBatch::collect(Task& task) {
    if (!openBatch) return false;
    openBatch->push_back(std::move(task));
    return true;
}

void RunLoop::post(Task task) {
    if (!task) return;
    if (PostBatch::collect(task)) return;
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wakeUp_.notify_all();
}

TaskId RunLoop::postAfter(double delaySeconds, Task task, const void* owner) {
    if (!task) return 0;
    const double fireAt = Clock::current().uptime() + std::max(0.0, delaySeconds);
    return schedule(fireAt, Entry{std::move(task), nullptr, owner});
}

TaskId RunLoop::schedule(double fireUptime, Entry entry) {
    TaskId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        // The id breaks ties between equal times: if ids 4 and 7 are both due at 1002.0, 4 sorts
        // first and fires first.
        const Key key{fireUptime, id};
        scheduled_.emplace(key, std::move(entry));
        keysById_.emplace(id, key);
    }
    wakeUp_.notify_all();
    return id;
}

void RunLoop::unschedule(TaskId id) {
    Entry removed;
    {
        std::lock_guard lock(mutex_);
        const auto found = keysById_.find(id);
        if (found == keysById_.end()) return;
        const auto entry = scheduled_.find(found->second);
        removed = std::move(entry->second);
        scheduled_.erase(entry);
        keysById_.erase(found);
    }
    // `removed` is destroyed here, outside the lock: it may own objects whose
    // destructors post to this loop.
}

bool RunLoop::cancel(TaskId id) {
    {
        std::lock_guard lock(mutex_);
        const auto found = keysById_.find(id);
        // A timer's entry is refused here just like an unknown id, so only delayed calls can be
        // cancelled this way.
        if (found == keysById_.end() || scheduled_.at(found->second).timer) return false;
    }
    unschedule(id);
    return true;
}

void RunLoop::cancelAll(const void* owner) {
    if (!owner) return;
    std::vector<Entry> removed;
    {
        std::lock_guard lock(mutex_);
        for (auto it = scheduled_.begin(); it != scheduled_.end();) {
            if (it->second.owner == owner && !it->second.timer) {
                keysById_.erase(it->first.second);
                removed.push_back(std::move(it->second));
                it = scheduled_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

bool RunLoop::runPostedTasks() {
    std::deque<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Takes just the tasks queued so far. Those posted while the batch runs wait for the next
        // round, which gives a due entry its turn in between.
        batch.swap(posted_);
    }
    for (auto& task : batch) task();
    return !batch.empty();
}

bool RunLoop::runNextDueEntry(double now) {
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        if (scheduled_.empty() || scheduled_.begin()->first.first > now) return false;
        auto first = scheduled_.begin();
        // Taken out of both maps before it runs, so the entry can schedule new work freely, and
        // cancelling its own id from inside finds nothing and returns false.
        entry = std::move(first->second);
        keysById_.erase(first->first.second);
        scheduled_.erase(first);
    }
    if (entry.timer) {
        entry.timer->fireFromLoop();
    } else {
        entry.task();
    }
    return true;
}

std::optional<double> RunLoop::nextFireTime() const {
    std::lock_guard lock(mutex_);
    if (scheduled_.empty()) return std::nullopt;
    return scheduled_.begin()->first.first;
}

void RunLoop::runUntilIdle() {
    for (int round = 0; round < kMaxIdleRounds; ++round) {
        const bool ranPosted = runPostedTasks();
        // One due entry per round, so tasks it posts run before the next due entry.
        const bool ranDue = runNextDueEntry(Clock::current().uptime());
        if (!ranPosted && !ranDue) return;
    }
    log("RunLoop: work keeps arriving; runUntilIdle gave up");
}

void RunLoop::advance(double seconds) {
    ManualClock* clock = manualClock();
    if (!clock) {
        // The condition never holds, so the loop runs for the full time.
        runUntil([] { return false; }, seconds);
        return;
    }
    const double target = clock->uptime() + std::max(0.0, seconds);
    runUntilIdle();
    // The next fire time is read afresh on each pass, so calls scheduled by earlier calls are
    // included. From uptime 1000, advance(5) with calls due at 1002 and 1009 moves the clock to
    // 1002, runs the first, stops because 1009 is past 1005, and then moves the clock to 1005.
    for (;;) {
        const auto next = nextFireTime();
        if (!next || *next > target) break;
        clock->advance(*next - clock->uptime());
        runUntilIdle();
    }
    clock->advance(target - clock->uptime());
    runUntilIdle();
}

void RunLoop::waitForWork(double maxSeconds) {
    std::unique_lock lock(mutex_);
    // Checked under the same mutex that post() and stop() take, so a request made just before the
    // wait is not missed.
    if (!posted_.empty() || stopRequested_) return;
    const auto limit = std::chrono::duration<double>(std::max(0.0, maxSeconds));
    wakeUp_.wait_for(lock, limit, [this] { return !posted_.empty() || stopRequested_; });
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
    // Measured on the steady clock rather than the installed one, so a manual clock standing still
    // cannot hold off the timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeoutSeconds);
    for (;;) {
        runUntilIdle();
        if (done()) return true;
        const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return done();
        double wait = left;
        // Fire times on a manual clock say nothing about real time, so they shorten the wait only
        // when the system clock runs.
        if (const auto next = nextFireTime(); next && !manualClock()) {
            wait = std::min(wait, *next - Clock::current().uptime());
        }
        // At most 50 ms, so `done` is tested again even if it came true without a post.
        waitForWork(std::min(wait, 0.05));
    }
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        // A stop requested before this point is discarded.
        stopRequested_ = false;
    }
    for (;;) {
        runUntilIdle();
        {
            std::lock_guard lock(mutex_);
            // Tested after the idle pass, so work already queued is run before the loop ends.
            if (stopRequested_) return;
        }
        double wait = 1.0;
        // With the next entry due in 0.3 s the wait is 0.3 s, not 1 s; an overdue one gives a
        // negative wait, which waitForWork turns into zero.
        if (const auto next = nextFireTime()) wait = std::min(wait, *next - Clock::current().uptime());
        waitForWork(wait);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wakeUp_.notify_all();
}

void RunLoop::resetForTesting() {
    std::deque<Task> posted;
    std::map<Key, Entry> scheduled;
    {
        std::lock_guard lock(mutex_);
        posted.swap(posted_);
        scheduled.swap(scheduled_);
        keysById_.clear();
        stopRequested_ = false;
        mainThread_ = std::this_thread::get_id();
    }
    for (auto& [key, entry] : scheduled) {
        // Each timer keeps its own flag, which must agree with the map that was just emptied.
        if (entry.timer) entry.timer->scheduled_ = false;
    }
}

std::size_t RunLoop::scheduledCount() const {
    std::lock_guard lock(mutex_);
    return scheduled_.size();
}

}  // namespace fnd
