#pragma once

#include "platform/foundation/Task.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace fnd {

class Timer;

// The main run loop: all UI and model code runs on it. Other threads hand work to it
// with post(); it fires delayed calls and timers by the installed Clock's uptime.
class RunLoop {
public:
    static RunLoop& main();
    // True on the thread that runs the main loop.
    static bool isMainThread();

    // Runs `task` on the loop after the tasks posted before it. Safe from any thread.
    void post(Task task);
    // Runs `task(owner)` after the tasks posted before it, unless the owner is gone by then:
    // the posted call does not keep its owner alive. Safe from any thread.
    template <class Owner, class Call>
    void post(std::weak_ptr<Owner> owner, Call task) {
        post([owner = std::move(owner), task = std::move(task)]() mutable {
            if (const auto alive = owner.lock()) task(*alive);
        });
    }
    // Runs `task` once `delaySeconds` have passed. `owner` groups calls for cancelAll.
    TaskId postAfter(double delaySeconds, Task task, const void* owner = nullptr);
    // Cancels a delayed call that has not run yet; false when there was none.
    bool cancel(TaskId id);
    // Cancels every pending delayed call made for `owner`.
    void cancelAll(const void* owner);

    // The program's loop: runs until stop() is called, waiting in real time.
    void run();
    void stop();

    // Test drivers.
    // Runs posted tasks and everything due by the clock's current reading, until none is left.
    void runUntilIdle();
    // Moves the manual clock forward, firing delayed calls and timers in time order, each at
    // its own instant. On the system clock it runs the loop for that long in real time.
    void advance(double seconds);
    // Runs the loop until `done` holds or `realTimeoutSeconds` of real time have passed,
    // waiting for work posted by other threads. The clock is not moved.
    bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds = 5.0);
    // Drops every pending task and timer and adopts the calling thread as the main thread.
    void resetForTesting();

    // The number of pending delayed calls and timers (for tests and diagnostics).
    std::size_t scheduledCount() const;

private:
    friend class Timer;

    struct Entry {
        Task task;
        std::shared_ptr<Timer> timer;
        const void* owner = nullptr;
    };
    using Key = std::pair<double, TaskId>;

    RunLoop();
    TaskId schedule(double fireUptime, Entry entry);
    void unschedule(TaskId id);
    bool runPostedTasks();
    bool runNextDueEntry(double now);
    std::optional<double> nextFireTime() const;
    void waitForWork(double maxSeconds);

    mutable std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::deque<Task> posted_;
    std::map<Key, Entry> scheduled_;
    std::unordered_map<TaskId, Key> keysById_;
    TaskId nextId_ = 1;
    bool stopRequested_ = false;
    std::thread::id mainThread_;
};

}  // namespace fnd
