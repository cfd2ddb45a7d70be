/*
 * Runs a layer's animations from adding to stopping. addAnimation stores a copy with a fixed begin
 * time, and scheduleEntry puts tasks on the main run loop: one reports the start, and one, when
 * the active time is finite, calls finishEntry. The tasks hold the layer weakly and find their
 * entry by serial, so they do nothing once either is gone. A natural end is reported directly from
 * its task, while an early stop goes through stopEntry, which cancels the tasks and posts the
 * report. The model properties stay untouched throughout; presentationLayer works out the animated
 * values on demand, in a copy.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/Transaction.h"
#include "platform/ui/animation/Transition.h"
#include "platform/ui/core/Layer.h"

#include <algorithm>
#include <cmath>

namespace ui {

// Loop tasks refer to an entry by serial, because an index shifts when an earlier entry is erased
// and a key can be taken over by a newer animation. A task id of 0 means that nothing is pending.
struct Layer::Entry {
    std::string key;
    std::shared_ptr<Animation> animation;
    std::uint64_t serial = 0;
    fnd::TaskId startTask = 0;
    fnd::TaskId endTask = 0;
    bool started = false;
};

namespace {

// Tells the delegate and the stop handlers, on the next turn of the main loop.
void postStopped(std::shared_ptr<Animation> animation, bool finished) {
    // The task owns the animation, so the report still goes out when the layer or its entry no
    // longer exists.
    fnd::RunLoop::main().post([animation = std::move(animation), finished] {
        if (auto delegate = animation->delegate.lock()) delegate->animationDidStopFinished(*animation, finished);
        for (const auto& handler : animation->stopHandlers) handler(finished);
    });
}

}  // namespace

Layer::Layer() = default;

Layer::~Layer() {
    auto& loop = fnd::RunLoop::main();
    for (const auto& entry : animations_) {
        if (entry->startTask) loop.cancel(entry->startTask);
        if (entry->endTask) loop.cancel(entry->endTask);
        // An entry that has reported its end has endTask 0 and does not repeat forever, so it is
        // passed over here and does not report twice.
        if (entry->endTask || entry->animation->repeatsForever()) postStopped(entry->animation, false);
    }
}

void Layer::addAnimation(const std::shared_ptr<Animation>& animation, const std::string& key) {
    if (!animation || presentation_) return;
    std::string storedKey = key;
    if (storedKey.empty() && dynamic_cast<const Transition*>(animation.get())) storedKey = kTransitionKey;
    auto copy = animation->copy();
    if (copy->beginTime == 0) copy->beginTime = currentMediaTime();
    if (!storedKey.empty()) {
        for (std::size_t i = 0; i < animations_.size(); ++i) {
            if (animations_[i]->key == storedKey) {
                // Stopping the old entry before the new one is pushed keeps each non-empty key
                // unique in the list.
                stopEntry(i, false);
                break;
            }
        }
    }
    auto entry = std::make_unique<Entry>();
    entry->key = storedKey;
    entry->animation = copy;
    entry->serial = nextSerial_++;
    // The vector holds pointers, so this reference stays good after the move and when the vector
    // grows.
    Entry& ref = *entry;
    animations_.push_back(std::move(entry));
    Transaction::noteAnimationAdded(*copy);
    scheduleEntry(ref);
}

void Layer::scheduleEntry(Entry& entry) {
    auto& loop = fnd::RunLoop::main();
    const double now = currentMediaTime();
    // A begin time in the past gives no delay. With begin 10, active time 0.25 and now 10.1, the
    // start runs after 0 s and the end after 0.15 s.
    const double startDelay = std::max(0.0, entry.animation->beginTime - now);
    const std::weak_ptr<Layer> weak = weak_from_this();
    const std::uint64_t serial = entry.serial;
    entry.startTask = loop.postAfter(
        startDelay,
        [weak, serial] {
            auto self = weak.lock();
            if (!self) return;
            for (const auto& e : self->animations_) {
                if (e->serial != serial) continue;
                e->startTask = 0;
                e->started = true;
                const auto animation = e->animation;
                // The delegate may add or remove animations on this layer; returning straight
                // afterwards means the changed vector is not iterated further.
                if (auto delegate = animation->delegate.lock()) delegate->animationDidStart(*animation);
                return;
            }
        },
        this);
    const double active = entry.animation->activeDuration();
    // Without an end task, such an animation stops only by removal, replacement or the layer's
    // destruction.
    if (!std::isfinite(active)) return;
    const double endDelay = std::max(0.0, entry.animation->beginTime + active - now);
    entry.endTask = loop.postAfter(
        endDelay,
        [weak, serial] {
            if (auto self = weak.lock()) self->finishEntry(serial);
        },
        this);
}

void Layer::finishEntry(std::uint64_t serial) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const auto& e) { return e->serial == serial; });
    if (it == animations_.end()) return;
    (*it)->endTask = 0;
    // This reference keeps the animation alive after the erase and through callbacks that may
    // remove it. Clearing endTask first makes stopEntry treat a kept entry as already reported.
    const auto animation = (*it)->animation;
    if (animation->removedOnCompletion) animations_.erase(it);
    if (auto delegate = animation->delegate.lock()) delegate->animationDidStopFinished(*animation, true);
    for (const auto& handler : animation->stopHandlers) handler(true);
}

void Layer::stopEntry(std::size_t index, bool finished) {
    if (index >= animations_.size()) return;
    auto entry = std::move(animations_[index]);
    animations_.erase(animations_.begin() + static_cast<long>(index));
    auto& loop = fnd::RunLoop::main();
    if (entry->startTask) loop.cancel(entry->startTask);
    // An animation that already ran to its end (kept by removedOnCompletion = false) has
    // reported its stop; removing it says nothing more.
    const bool reported = entry->endTask == 0 && !entry->animation->repeatsForever();
    if (entry->endTask) loop.cancel(entry->endTask);
    if (!reported) postStopped(entry->animation, finished);
}

void Layer::removeAnimationForKey(const std::string& key) {
    // Anonymous animations share the empty key, so searching for it would stop whichever was added
    // first.
    if (key.empty()) return;
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        if (animations_[i]->key == key) {
            stopEntry(i, false);
            return;
        }
    }
}

void Layer::removeAllAnimations() {
    while (!animations_.empty()) stopEntry(0, false);
}

std::shared_ptr<Animation> Layer::animationForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    for (const auto& e : animations_) {
        if (e->key == key) return e->animation;
    }
    return nullptr;
}

bool Layer::blocksUserInteraction() const {
    return std::any_of(animations_.begin(), animations_.end(),
                       [](const auto& e) { return e->animation->blocksUserInteraction; });
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& e : animations_) {
        if (!e->key.empty()) keys.push_back(e->key);
    }
    return keys;
}

std::shared_ptr<Layer> Layer::presentationLayer() const {
    std::shared_ptr<Layer> p(new Layer());
    p->presentation_ = true;
    p->props_ = props_;
    // The mask is shared with the copy, not duplicated.
    p->mask_ = mask_;
    const double now = currentMediaTime();
    // Applied in the order of adding, so where two animations write the same property the later
    // one has the last word. The elapsed time is negative before an animation begins.
    for (const auto& e : animations_) e->animation->applyTo(*p, now - e->animation->beginTime);
    return p;
}

}  // namespace ui
