#pragma once

#include "platform/foundation/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace fnd {

// Carries a transfer's byte counts from the network thread to the main loop without a main-loop
// task per body chunk: the first count is reported at once, later ones at most once every
// kIntervalSeconds of the installed clock, each report telling the latest count; flush() tells a
// count not told yet, so the receiver hears the last one before the transfer's end.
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

    explicit ProgressRelay(Report report) : report_(std::move(report)) {}
    void deliver();

    // The main loop's.
    Report report_;
    Count told_;
    // Guarded by mutex_ (network thread and main loop).
    std::mutex mutex_;
    Count latest_;
    bool queued_ = false;
    double nextReport_ = 0;  // clock uptime before which no report is made
    TaskId delayed_ = 0;
};

}  // namespace fnd
