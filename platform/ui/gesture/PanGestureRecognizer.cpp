#include "platform/ui/gesture/PanGestureRecognizer.h"

#include "platform/ui/core/View.h"

#include <cmath>

namespace ui {

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create() {
    return std::shared_ptr<PanGestureRecognizer>(new PanGestureRecognizer());
}

std::shared_ptr<PanGestureRecognizer> PanGestureRecognizer::create(std::weak_ptr<const void> owner, Action action) {
    auto r = create();
    r->initWithTarget(std::move(owner), std::move(action));
    return r;
}

gfx::Point PanGestureRecognizer::centroid() const { return GestureRecognizer::locationInView(nullptr); }

void PanGestureRecognizer::addSample(double time) {
    samples_.push_back({time, lastCentroid_});
    // Keeps the newest sample at least a window old: the speed is measured from it.
    while (samples_.size() > 2 && samples_[1].time <= time - kVelocityWindow) samples_.pop_front();
    lastEventTime_ = time;
}

void PanGestureRecognizer::touchesBegan(const TouchSet&, const Event& event) {
    const std::size_t count = trackedTouches().size();
    if (static_cast<int>(count) > maxTouches_) {
        setState(isActive() ? State::Ended : State::Failed);
        return;
    }
    // A finger added or lifted moves the centroid: keep the translation continuous.
    const gfx::Point c = centroid();
    if (lastCount_ > 0) {
        origin_.x += c.x - lastCentroid_.x;
        origin_.y += c.y - lastCentroid_.y;
    } else {
        origin_ = c;
    }
    lastCentroid_ = c;
    lastCount_ = count;
    samples_.clear();
    addSample(event.timestamp());
}

void PanGestureRecognizer::touchesMoved(const TouchSet&, const Event& event) {
    lastCentroid_ = centroid();
    addSample(event.timestamp());
    if (state() == State::Possible) {
        const double dx = lastCentroid_.x - origin_.x, dy = lastCentroid_.y - origin_.y;
        if (static_cast<int>(trackedTouches().size()) >= minTouches_ && std::hypot(dx, dy) >= kHysteresis) {
            setState(State::Began);
        }
        return;
    }
    setState(State::Changed);
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    addSample(event.timestamp());
    const std::size_t remaining = trackedTouches().size() - std::min(trackedTouches().size(), touches.size());
    if (remaining == 0) {
        setState(state() == State::Possible ? State::Failed : State::Ended);
        return;
    }
    // Fingers remain: re-anchor the centroid without them.
    gfx::Point sum;
    std::size_t n = 0;
    for (const auto& t : trackedTouches()) {
        if (std::find(touches.begin(), touches.end(), t) != touches.end()) continue;
        sum.x += t->locationInWindow().x;
        sum.y += t->locationInWindow().y;
        ++n;
    }
    const gfx::Point c{sum.x / static_cast<double>(n), sum.y / static_cast<double>(n)};
    origin_.x += c.x - lastCentroid_.x;
    origin_.y += c.y - lastCentroid_.y;
    lastCentroid_ = c;
    lastCount_ = n;
    samples_.clear();
    addSample(event.timestamp());
}

void PanGestureRecognizer::touchesCancelled(const TouchSet&, const Event&) { setState(State::Cancelled); }

void PanGestureRecognizer::reset() {
    samples_.clear();
    lastCount_ = 0;
    origin_ = lastCentroid_ = {};
}

gfx::Point PanGestureRecognizer::vectorInView(gfx::Point v, ViewRef view) const {
    if (!view) return v;
    const gfx::Point a = view.get()->convertPointFromView({0, 0}, nullptr);
    const gfx::Point b = view.get()->convertPointFromView(v, nullptr);
    return {b.x - a.x, b.y - a.y};
}

gfx::Point PanGestureRecognizer::translationInView(ViewRef view) const {
    return vectorInView({lastCentroid_.x - origin_.x, lastCentroid_.y - origin_.y}, view);
}

void PanGestureRecognizer::setTranslation(gfx::Point translation, ViewRef view) {
    // The translation is given in `view`'s coordinates: turn it into window coordinates.
    gfx::Point w = translation;
    if (view) {
        const gfx::Point a = view.get()->convertPointToView({0, 0}, nullptr);
        const gfx::Point b = view.get()->convertPointToView(translation, nullptr);
        w = {b.x - a.x, b.y - a.y};
    }
    origin_ = {lastCentroid_.x - w.x, lastCentroid_.y - w.y};
}

gfx::Point PanGestureRecognizer::velocityInView(ViewRef view) const {
    if (samples_.size() < 2) return {0, 0};
    const Sample& last = samples_.back();
    // The newest sample at least a window before the last event, or the oldest there is: when
    // events come further apart than the window (a busy main loop), the speed is still taken over
    // the finger's last stretch, and a finger that rested before lifting still gives none.
    const Sample* first = &samples_.front();
    for (const auto& s : samples_) {
        if (s.time > last.time - kVelocityWindow + 1e-9) break;
        first = &s;
    }
    if (last.time - first->time <= 0) return {0, 0};
    const double dt = last.time - first->time;
    return vectorInView({(last.point.x - first->point.x) / dt, (last.point.y - first->point.y) / dt}, view);
}

}  // namespace ui
