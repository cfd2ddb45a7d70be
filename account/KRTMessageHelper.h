#pragma once

#include "platform/foundation/JsonFwd.h"

// The message centre: whether an unread private message or public notice exists. Posts
// "kKRTMessageActivtyIdentifier" on the main loop whenever the unread state is set.
class KRTMessageHelper {
public:
    static KRTMessageHelper& sharedInstacetype();

    bool countOfIsNeedRead() const { return needRead_; }
    // Sets the unread state and tells the observers.
    void setCountOfIsNeedRead(bool needRead);
    // A pushed message to read later: a dictionary marks an unread message; anything else is
    // ignored.
    void addToNeedReadMessageFromDictionary(const fnd::Json& message);

    static constexpr const char* kMessageActivityNotification = "kKRTMessageActivtyIdentifier";

    static void resetForTesting();

private:
    KRTMessageHelper() = default;
    bool needRead_ = false;
};
