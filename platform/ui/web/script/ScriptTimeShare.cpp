/*
 * Keeps a running total of the recent spans, so that a call touches only the spans it drops.
 */
#include "platform/ui/web/script/ScriptTimeShare.h"

#include <algorithm>

namespace ui::script {

bool ScriptTimeShare::add(double start, double end) {
    if (end > start) {
        spans_.emplace_back(start, end);
        total_ += end - start;
    }
    const double windowStart = end - window_;
    while (!spans_.empty() && spans_.front().second <= windowStart) {
        total_ -= spans_.front().second - spans_.front().first;
        spans_.pop_front();
    }
    if (spans_.empty()) {
        total_ = 0;
        return false;
    }
    // Only the oldest span can begin before the window.
    const double outside = std::max(0.0, windowStart - spans_.front().first);
    // With a window of 10 and a share of 0.5, spans 0 to 4 and 9 to 12 total 7; less the 2
    // outside, 5 is not more than 5, so false.
    return total_ - outside > share_ * window_;
}

}  // namespace ui::script
