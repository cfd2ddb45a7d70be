#pragma once

#include <atomic>

// The request filter of the video player's address requests. The match page starts it only
// once the remote configuration has unlocked it (`canStart`).
class QVHTTPFilterHelper {
public:
    static QVHTTPFilterHelper& sharedInstance();
    bool canStart() const { return canStart_; }
    void setCanStart(bool canStart) { canStart_ = canStart; }
    void resetForTesting() { canStart_ = false; }

private:
    QVHTTPFilterHelper() = default;
    std::atomic<bool> canStart_{false};
};
