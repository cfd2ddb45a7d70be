#pragma once

#include <cstdint>

// The user's message service: signs in to it and tells whether unread messages wait. (Least
// form: nothing is requested yet; no message is ever unread.)
class KRTMessageHelper {
public:
    static constexpr const char* kActivityNotification = "kKRTMessageActivtyIdentifier";

    static KRTMessageHelper& sharedInstacetype();

    // Signs in to the message service (again when forced).
    void signRequestWithForced(bool forced);
    // Unread messages wait.
    bool countOfIsNeedRead() const { return needRead_; }

    // Sign-in requests asked for so far (forced ones apart).
    std::int64_t signRequests = 0;
    std::int64_t forcedSignRequests = 0;

private:
    KRTMessageHelper() = default;
    bool needRead_ = false;
};
