/*
 * Keeps a stack of nested transactions: setters change the innermost level, getters read it.
 * Committing removes a level and marks its group committed, and the group then waits for the
 * animations counted into it. An added animation counts towards the group of each open level, so
 * an outer completion also waits for animations added in inner ones. The stack is one unlocked
 * static, so calls belong on one thread.
 */
#include "platform/ui/animation/Transaction.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/animation/Animation.h"

#include <memory>
#include <vector>

namespace ui {

namespace {

// Counts the animations added inside one transaction; the completion runs once the
// transaction is committed and they have all stopped.
struct CompletionGroup {
    int outstanding = 0;
    bool committed = false;
    std::function<void()> completion;

    void fireIfDone() {
        if (!committed || outstanding > 0 || !completion) return;
        // Emptied before the call, so the completion runs once even if it reaches this group
        // again.
        auto fn = std::move(completion);
        completion = nullptr;
        fn();
    }
};

struct Level {
    bool disableActions = false;
    double duration = 0.25;
    bool implicit = false;
    std::shared_ptr<CompletionGroup> group = std::make_shared<CompletionGroup>();
};

std::vector<Level>& stack() {
    static std::vector<Level> levels;
    return levels;
}

// A nested level copies the outer settings but gets its own group: inside a 1.0 s level it starts
// at 1.0, and setting it to 0.5 leaves the outer at 1.0.
Level& pushLevel(bool implicit) {
    Level level;
    if (!stack().empty()) {
        level.disableActions = stack().back().disableActions;
        level.duration = stack().back().duration;
    }
    level.implicit = implicit;
    stack().push_back(std::move(level));
    return stack().back();
}

void finish(Level level) {
    level.group->committed = true;
    // With nothing outstanding no stop handler will fire the completion, so it is posted;
    // otherwise the last handler to run fires it.
    if (level.group->outstanding == 0 && level.group->completion) {
        fnd::RunLoop::main().post([group = level.group] { group->fireIfDone(); });
    }
}

void commitImplicit() {
    auto& levels = stack();
    // Explicit levels may lie above the implicit one, so it is searched for, not taken from the
    // top.
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        if (it->implicit) {
            Level level = std::move(*it);
            levels.erase(it);
            finish(std::move(level));
            return;
        }
    }
}

// The level a setting applies to: the innermost open one, or a new implicit one that
// commits when the current run-loop task ends.
Level& current() {
    if (stack().empty()) {
        pushLevel(true);
        fnd::RunLoop::main().post(commitImplicit);
    }
    return stack().back();
}

}  // namespace

void Transaction::begin() { pushLevel(false); }

void Transaction::commit() {
    auto& levels = stack();
    // An unmatched commit() does nothing; the implicit level is left to commitImplicit.
    if (levels.empty() || levels.back().implicit) return;
    Level level = std::move(levels.back());
    levels.pop_back();
    finish(std::move(level));
}

bool Transaction::disableActions() { return !stack().empty() && stack().back().disableActions; }
void Transaction::setDisableActions(bool disable) { current().disableActions = disable; }
double Transaction::animationDuration() { return stack().empty() ? 0.25 : stack().back().duration; }
void Transaction::setAnimationDuration(double seconds) { current().duration = seconds > 0 ? seconds : 0.25; }
void Transaction::setCompletionBlock(std::function<void()> completion) {
    current().group->completion = std::move(completion);
}

void Transaction::noteAnimationAdded(Animation& animation) {
    for (auto& level : stack()) {
        auto group = level.group;
        ++group->outstanding;
        // The handler shares ownership of the group, which therefore outlives its level.
        animation.stopHandlers.push_back([group](bool) {
            --group->outstanding;
            group->fireIfDone();
        });
    }
}

void Transaction::resetForTesting() { stack().clear(); }

ActionsDisabled::ActionsDisabled() {
    Transaction::begin();
    Transaction::setDisableActions(true);
}

ActionsDisabled::~ActionsDisabled() { Transaction::commit(); }

}  // namespace ui
