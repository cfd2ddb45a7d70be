#pragma once

// A clock to time page scripts by in tests: it stands at the installed (manual) clock plus the
// steps taken so far, and every reading takes one step, the engine's own checks and a script's
// Date.now() alike. A script's time then follows the work it does, never the machine's speed.
// `charge`, asked at every reading, adds time of its own: a cost the test puts on what happened
// since the reading before. Main thread only.
#include "platform/foundation/Clock.h"

#include <functional>
#include <utility>

namespace qvtest {

class StepClock final : public fnd::Clock {
public:
    explicit StepClock(double step, std::function<double()> charge = {}) : step_(step), charge_(std::move(charge)) {}

    double now() const override { return fnd::Clock::current().now() + advance(); }
    double uptime() const override { return fnd::Clock::current().uptime() + advance(); }

private:
    double advance() const {
        taken_ += step_ + (charge_ ? charge_() : 0.0);
        return taken_;
    }

    double step_;
    std::function<double()> charge_;
    mutable double taken_ = 0;
};

}  // namespace qvtest
