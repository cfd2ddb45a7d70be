#pragma once

#include "platform/foundation/JsonFwd.h"

#include <cstdint>

// The message centre: signs in to the message service and tells whether an unread private
// message or public notice exists. Posts "kKRTMessageActivtyIdentifier" on the main loop
// whenever the unread state is set. (Least form: the sign-in requests nothing yet.)
class KRTMessageHelper {
public:
    static constexpr const char* kMessageActivityNotification = "kKRTMessageActivtyIdentifier";

    static KRTMessageHelper& sharedInstacetype();

    // Signs in to the message service (again when forced).
    void signRequestWithForced(bool forced);
    // Refreshes the message summary (the unread state). Nothing yet: the summary request comes
    // with the message centre.
    void rootRequest() {}

    bool countOfIsNeedRead() const { return needRead_; }
    // Sets the unread state and tells the observers.
    void setCountOfIsNeedRead(bool needRead);
    // A pushed message to read later: a dictionary marks an unread message; anything else is
    // ignored.
    void addToNeedReadMessageFromDictionary(const fnd::Json& message);

    // Sign-in requests asked for so far (forced ones apart).
    std::int64_t signRequests = 0;
    std::int64_t forcedSignRequests = 0;

    static void resetForTesting();

private:
    KRTMessageHelper() = default;
    bool needRead_ = false;
};
