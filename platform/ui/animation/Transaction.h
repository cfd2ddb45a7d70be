#pragma once

#include <functional>

namespace ui {

// Groups layer changes: whether implicit animations run (actions), their duration and a
// completion that runs when the animations added inside have all stopped. begin/commit nest;
// a setting made outside begin() opens an implicit transaction that commits when the current
// run-loop task ends, as on the platform.
class Transaction {
public:
    static void begin();
    static void commit();
    static bool disableActions();
    static void setDisableActions(bool disable);
    // 0.25 s by default.
    static double animationDuration();
    static void setAnimationDuration(double seconds);
    static void setCompletionBlock(std::function<void()> completion);

    static void resetForTesting();

    // For layers: an animation was added inside the current transaction.
    static void noteAnimationAdded(class Animation& animation);
};

// Turns implicit actions off for its scope (begin + setDisableActions(true) ... commit).
class ActionsDisabled {
public:
    ActionsDisabled();
    ~ActionsDisabled();
    ActionsDisabled(const ActionsDisabled&) = delete;
    ActionsDisabled& operator=(const ActionsDisabled&) = delete;
};

}  // namespace ui
