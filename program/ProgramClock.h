#pragma once

#include "platform/foundation/Clock.h"

#include <atomic>
#include <memory>

// The program's clock: another clock (the system clock) plus an offset that, once the program
// runs, only moves forward, so that rules built on time passing (a long absence, a daily limit) can be tried
// without waiting. Both the wall time and the uptime move with the offset.
class ProgramClock final : public fnd::Clock {
public:
    explicit ProgramClock(std::shared_ptr<const fnd::Clock> base = std::make_shared<fnd::SystemClock>());

    double now() const override;
    double uptime() const override;

    // Before the program runs: the clock reads `secondsSince1970` now (it may be set back).
    void startAt(double secondsSince1970);
    // Moves the clock forward by `seconds`; zero, negative or non-finite amounts change nothing.
    void moveForward(double seconds);
    double offset() const { return offset_; }

private:
    std::shared_ptr<const fnd::Clock> base_;
    std::atomic<double> offset_{0};
};
