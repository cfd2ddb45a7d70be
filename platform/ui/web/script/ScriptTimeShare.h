#pragma once

// ui::script::ScriptTimeShare: how much of the main thread a page's scripts took lately. The
// engine adds the span of every entry into the page's scripts (the restyle it caused included)
// and of every layout their changes called for later, and learns when, over the last `window`
// seconds, the spans add up to more than `share` of it.
#include <deque>
#include <utility>

namespace ui::script {

class ScriptTimeShare {
public:
    ScriptTimeShare(double windowSeconds, double share) : window_(windowSeconds), share_(share) {}

    // Work on the main thread from `start` to `end` (seconds on one monotonic clock, spans given
    // in order and apart); true when the work within the window ending at `end` is more than the
    // share of it.
    bool add(double start, double end);

private:
    double window_;
    double share_;
    // The spans that reach into the window, and their whole length.
    std::deque<std::pair<double, double>> spans_;
    double total_ = 0;
};

}  // namespace ui::script
