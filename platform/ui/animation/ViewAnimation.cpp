/*
 * Collects the property changes made while an animation block or begin/commit group is open and
 * turns them into layer animations when it closes. Contexts form a stack: open() pushes one,
 * layerPropertyChanged() adds changes to the innermost, and close() pops it, creates one animation
 * per change and logs a record of each. A shared tracker counts the animations of a context and
 * runs its completion after the last has stopped. The stack, the enabling switches and the record
 * log share one static state without locking.
 */
#include "platform/ui/animation/ViewAnimation.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/core/Layer.h"

#include <limits>

namespace ui {

namespace {

constexpr std::size_t kMaxRecords = 256;

struct Change {
    std::weak_ptr<Layer> layer;
    std::string keyPath;
    AnimationValue from;
    AnimationValue to;
};

// One open animation block or begin/commit group.
struct Context {
    double duration = 0.2;
    double delay = 0;
    AnimationOptions options = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    double repeatCount = 0;
    bool autoreverses = false;
    bool collecting = true;
    std::string animationID;
    void* userContext = nullptr;
    std::weak_ptr<void> delegate;
    // Tells a delegate that was never set from one that has died, since an empty weak pointer also
    // reads as expired.
    bool hasDelegate = false;
    View::DidStop didStop;
    View::Completion completion;
    std::vector<Change> changes;
};

// Waits for the animations of one block; runs its completion with `finished` false when any
// of them was removed early.
struct Tracker {
    int outstanding = 0;
    bool allFinished = true;
    Context context;

    void stopped(bool finished) {
        // One early removal makes the result false for the whole block: stops of true, false, true
        // complete with false.
        allFinished = allFinished && finished;
        if (--outstanding == 0) complete(context, allFinished);
    }

    // Runs the block's completion before the did-stop callback. The callback is skipped when a
    // delegate was set and no longer exists, but still runs when none was ever set.
    static void complete(const Context& c, bool finished) {
        if (c.completion) c.completion(finished);
        if (c.didStop && (!c.hasDelegate || !c.delegate.expired())) c.didStop(c.animationID, finished, c.userContext);
    }
};

struct State {
    std::vector<Context> contexts;
    bool enabled = true;
    int withoutAnimation = 0;
    std::deque<ViewAnimationRecord> records;
};

State& state() {
    static State s;
    return s;
}

// The curve sits in bits 16 and 17 of the options, so 0x20000 gives the enumerator with value 2
// and options of 0 the one with value 0.
AnimationCurve curveOf(AnimationOptions options) { return static_cast<AnimationCurve>((options >> 16) & 3u); }

// Completes a context that made no animations, reporting finished as true. Posting it lets close()
// return to its caller before the callbacks run.
void postCompletion(Context c) {
    if (!c.completion && !c.didStop) return;
    fnd::RunLoop::main().post([c = std::move(c)] { Tracker::complete(c, true); });
}

void record(const Context& c, const Change& change) {
    auto layer = change.layer.lock();
    ViewAnimationRecord r;
    r.view = layer ? layer->owningView() : nullptr;
    r.keyPath = change.keyPath;
    r.from = change.from;
    r.to = change.to;
    r.duration = c.duration;
    r.delay = c.delay;
    r.curve = c.curve;
    r.options = c.options;
    r.animationID = c.animationID;
    // Trimmed after each append, so the 257th record pushes out the oldest.
    auto& records = state().records;
    records.push_back(std::move(r));
    while (records.size() > kMaxRecords) records.pop_front();
}

// Opens a context: changes to view-animatable properties are collected until close().
void open(Context context) {
    State& s = state();
    if (!s.contexts.empty()) {
        const Context& outer = s.contexts.back();
        // Without the override flag a nested block takes the outer duration: 0.5 s asked for
        // inside a 0.2 s group becomes 0.2. The curve follows the same rule; delay and repeat
        // settings are not inherited.
        if (!(context.options & AnimationOption::OverrideInheritedDuration)) context.duration = outer.duration;
        if (!(context.options & AnimationOption::OverrideInheritedCurve)) context.curve = outer.curve;
    }
    // Fixed at opening: a block opened while animations are off collects nothing, even if they are
    // turned on before it closes.
    context.collecting = s.enabled && s.withoutAnimation == 0;
    s.contexts.push_back(std::move(context));
}

// Closes the innermost context and turns its changes into layer animations.
void close() {
    State& s = state();
    if (s.contexts.empty()) return;
    // Must run before the context is popped, so that changes caused by the layout still land in
    // it. The loop walks a copy because those changes may grow the context's own vector and
    // invalidate its iterators.
    if (s.contexts.back().options & AnimationOption::LayoutSubviews) {
        // Layout made by the block animates with it.
        const auto changes = s.contexts.back().changes;
        for (const auto& change : changes) {
            if (auto layer = change.layer.lock()) {
                if (auto view = layer->owningView()) view->layoutIfNeeded();
            }
        }
    }
    Context c = std::move(s.contexts.back());
    s.contexts.pop_back();
    // A duration of zero or less makes no animations and no records; the completion is then posted
    // below as finished.
    if (c.duration <= 0) c.changes.clear();
    // Drops layers that have died since their change, so the count below matches the animations
    // made and the loop gets a layer to add to.
    std::erase_if(c.changes, [](const Change& ch) { return ch.layer.expired(); });
    if (c.changes.empty()) {
        postCompletion(std::move(c));
        return;
    }
    auto tracker = std::make_shared<Tracker>();
    // The full count is set before the first animation is added. Counting up inside the loop could
    // complete the block early if one stopped while others were still to be added.
    tracker->outstanding = static_cast<int>(c.changes.size());
    tracker->context = c;
    // The tracker lives as long as the stop handlers and needs only the callbacks and their
    // arguments, not the collected values.
    tracker->context.changes.clear();
    const double now = currentMediaTime();
    for (const auto& change : c.changes) {
        auto layer = change.layer.lock();
        auto animation = BasicAnimation::animationWithKeyPath(change.keyPath);
        animation->fromValue = change.from;
        animation->toValue = change.to;
        animation->duration = c.duration;
        animation->timingFunction = ViewAnimation::timingFor(c.curve);
        // One time reading serves all changes, so they start together: at 10.0 with a delay of 0.5
        // each begins at 10.5. The backwards fill shows the start value during the wait.
        if (c.delay > 0) {
            animation->beginTime = now + c.delay;
            animation->fillMode = FillMode::Backwards;
        }
        // The Repeat option wins over a count set with setAnimationRepeatCount().
        animation->repeatCount =
            (c.options & AnimationOption::Repeat) ? std::numeric_limits<double>::infinity() : c.repeatCount;
        animation->autoreverses = c.autoreverses || (c.options & AnimationOption::Autoreverse);
        animation->blocksUserInteraction = !(c.options & AnimationOption::AllowUserInteraction);
        animation->stopHandlers.push_back([tracker](bool finished) { tracker->stopped(finished); });
        record(c, change);
        // Stored under the key path, which is where layerPropertyChanged() looks for a running
        // animation.
        layer->addAnimation(animation, change.keyPath);
    }
}

}  // namespace

// ---- ViewAnimation ----

const std::deque<ViewAnimationRecord>& ViewAnimation::records() { return state().records; }

void ViewAnimation::clearRecords() { state().records.clear(); }

std::vector<ViewAnimationRecord> ViewAnimation::recordsFor(const View* view, const std::string& keyPath) {
    std::vector<ViewAnimationRecord> result;
    for (const auto& r : state().records) {
        // An empty key path matches all keys. A null view matches records whose view no longer
        // exists.
        if (r.view.lock().get() == view && (keyPath.empty() || r.keyPath == keyPath)) result.push_back(r);
    }
    return result;
}

bool ViewAnimation::isCollecting() {
    const State& s = state();
    return !s.contexts.empty() && s.contexts.back().collecting && s.enabled && s.withoutAnimation == 0;
}

bool ViewAnimation::isViewAnimatableKey(const std::string& keyPath) {
    return keyPath == "position" || keyPath == "bounds" || keyPath == "opacity" || keyPath == "transform" ||
           keyPath == "backgroundColor";
}

TimingFunction ViewAnimation::timingFor(AnimationCurve curve) {
    switch (curve) {
        case AnimationCurve::EaseIn:
            return TimingFunction::easeIn();
        case AnimationCurve::EaseOut:
            return TimingFunction::easeOut();
        case AnimationCurve::Linear:
            return TimingFunction::linear();
        case AnimationCurve::EaseInOut:
            break;
    }
    return TimingFunction::easeInEaseOut();
}

// Adds a change to the innermost context, merging repeated changes of one key on one layer. The
// first start value is kept and only the end moves: opacity going 1 to 0.5 and then 0.5 to 0
// becomes one change from 1 to 0.
void ViewAnimation::layerPropertyChanged(Layer& layer, const std::string& keyPath, const AnimationValue& from,
                                         const AnimationValue& to) {
    if (!isCollecting()) return;
    Context& c = state().contexts.back();
    for (auto& change : c.changes) {
        if (change.keyPath == keyPath && change.layer.lock().get() == &layer) {
            change.to = to;
            return;
        }
    }
    AnimationValue start = from;
    // Starts from the value on screen when an animation of this key is present, so the new one
    // takes over without a jump.
    if ((c.options & AnimationOption::BeginFromCurrentState) && layer.animationForKey(keyPath)) {
        start = layer.presentationLayer()->valueForKeyPath(keyPath);
    }
    c.changes.push_back({layer.weak_from_this(), keyPath, start, to});
}

// Also discards open contexts and turns animations back on.
void ViewAnimation::resetForTesting() { state() = State{}; }

// ---- View's animation calls ----

void View::animate(double duration, double delay, AnimationOptions options, const Animations& animations,
                   Completion completion) {
    Context c;
    c.duration = duration;
    c.delay = delay > 0 ? delay : 0;
    c.options = options;
    c.curve = curveOf(options);
    c.completion = std::move(completion);
    open(std::move(c));
    // Runs between open() and close(), so nested blocks close before this one does.
    if (animations) animations();
    close();
}

void View::animate(double duration, const Animations& animations, Completion completion) {
    animate(duration, 0, 0, animations, std::move(completion));
}

void View::beginAnimations(const std::string& animationID, void* context) {
    Context c;
    c.animationID = animationID;
    c.userContext = context;
    // Both override flags keep a nested group on its own defaults, or on what the setters below
    // choose, instead of the outer block's values.
    c.options = AnimationOption::OverrideInheritedDuration | AnimationOption::OverrideInheritedCurve;
    open(std::move(c));
}

void View::commitAnimations() { close(); }

// Like most setters here, acts on the innermost open context and is ignored without one. The value
// is read in close(), so it also applies to changes made earlier in the group.
void View::setAnimationDuration(double duration) {
    if (!state().contexts.empty()) state().contexts.back().duration = duration;
}
void View::setAnimationDelay(double delay) {
    if (!state().contexts.empty()) state().contexts.back().delay = delay > 0 ? delay : 0;
}
void View::setAnimationCurve(AnimationCurve curve) {
    if (!state().contexts.empty()) state().contexts.back().curve = curve;
}
// Read as each change arrives, unlike the duration or curve, so it affects only properties first
// changed after this call.
void View::setAnimationBeginsFromCurrentState(bool on) {
    if (state().contexts.empty()) return;
    auto& options = state().contexts.back().options;
    options =
        on ? (options | AnimationOption::BeginFromCurrentState) : (options & ~AnimationOption::BeginFromCurrentState);
}
void View::setAnimationRepeatCount(double count) {
    if (!state().contexts.empty()) state().contexts.back().repeatCount = count;
}
void View::setAnimationRepeatAutoreverses(bool on) {
    if (!state().contexts.empty()) state().contexts.back().autoreverses = on;
}
void View::setAnimationDelegate(std::weak_ptr<void> delegate) {
    if (state().contexts.empty()) return;
    state().contexts.back().delegate = std::move(delegate);
    state().contexts.back().hasDelegate = true;
}
void View::setAnimationDidStopSelector(DidStop didStop) {
    if (!state().contexts.empty()) state().contexts.back().didStop = std::move(didStop);
}
void View::setAnimationsEnabled(bool enabled) { state().enabled = enabled; }
bool View::areAnimationsEnabled() { return state().enabled; }

void View::performWithoutAnimation(const Animations& actions) {
    // A counter rather than a flag, so leaving a nested call does not turn animations back on for
    // the outer one.
    ++state().withoutAnimation;
    if (actions) actions();
    --state().withoutAnimation;
}

}  // namespace ui
