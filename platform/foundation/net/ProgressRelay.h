#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace fnd {

// Carries a transfer's byte counts from the network thread to the main loop without a main-loop
// task (and a wake-up of the main thread) per body chunk: a count is reported once
// kIntervalSeconds of the installed clock have passed since the relay was made or last
// reported, the report telling the latest count when it runs; a count that comes sooner waits
// for a later one or for flush(), which tells the count not told yet, so that the receiver hears
// the last one before the transfer's end. A short transfer thus reports once, at its end.
class ProgressRelay : public std::enable_shared_from_this<ProgressRelay> {
public:
    using Report = std::function<void(std::int64_t done, std::int64_t expected)>;
    static constexpr double kIntervalSeconds = 0.04;

    // `report` runs on the main loop.
    static std::shared_ptr<ProgressRelay> create(Report report);

    // Any thread.
    void update(std::int64_t done, std::int64_t expected);
    // Main loop: reports the latest count when it has not been reported yet.
    void flush();
    // Main loop: nothing is reported any more; the receiver is let go.
    void stop();

private:
    struct Count {
        std::int64_t done = -1;
        std::int64_t expected = -1;
        bool operator==(const Count&) const = default;
    };

    ProgressRelay(Report report, double firstReport);
    void deliver();

    // The main loop's.
    Report report_;
    Count told_;
    // Guarded by mutex_ (network thread and main loop).
    std::mutex mutex_;
    Count latest_;
    bool queued_ = false;
    bool stopped_ = false;
    double nextReport_;  // clock uptime before which no report is queued
};

}  // namespace fnd
