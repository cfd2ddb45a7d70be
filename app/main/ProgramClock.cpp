/*
 * Adds one offset to both readings of a base clock, so now() and uptime() move forward together.
 */
#include "app/main/ProgramClock.h"

#include <cmath>

ProgramClock::ProgramClock(std::shared_ptr<const fnd::Clock> base) : base_(std::move(base)) {}

double ProgramClock::now() const { return base_->now() + offset_.load(); }

double ProgramClock::uptime() const { return base_->uptime() + offset_.load(); }

void ProgramClock::moveForward(double seconds) {
    // NaN and infinity would spoil every later reading.
    if (!std::isfinite(seconds) || seconds <= 0) return;
    offset_.store(offset_.load() + seconds);
}
