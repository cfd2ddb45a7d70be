/*
 * Adds one shared offset to each reading of the base clock, which itself stays unchanged.
 */
#include "program/ProgramClock.h"

#include <cmath>

ProgramClock::ProgramClock(std::shared_ptr<const fnd::Clock> base) : base_(std::move(base)) {}

double ProgramClock::now() const { return base_->now() + offset_.load(); }

double ProgramClock::uptime() const { return base_->uptime() + offset_.load(); }

void ProgramClock::moveForward(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return;
    offset_.store(offset_.load() + seconds);
}

void ProgramClock::startAt(double secondsSince1970) {
    if (!std::isfinite(secondsSince1970)) return;
    // Replaces the offset instead of adding to it: base 1000 and start 400 give -600.
    offset_.store(secondsSince1970 - base_->now());
}
