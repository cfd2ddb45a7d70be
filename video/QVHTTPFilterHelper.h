#pragma once

#include <atomic>
#include <string>

// The request filter of the video player's address requests. The match page starts it only
// once the remote configuration has unlocked it (`canStart`).
class QVHTTPFilterHelper {
public:
    static QVHTTPFilterHelper& sharedInstance();
    bool canStart() const { return canStart_; }
    void setCanStart(bool canStart) { canStart_ = canStart; }
    // The play type compared with the remote play configurations' "type".
    void setType(const std::string& type) { type_ = type; }
    const std::string& type() const { return type_; }
    // Installs the filter. (So far the starts are counted.)
    void startHTTPFilter() { ++startCount_; }
    int startCount() const { return startCount_; }
    void resetForTesting() {
        canStart_ = false;
        type_.clear();
        startCount_ = 0;
    }

private:
    QVHTTPFilterHelper() = default;
    std::atomic<bool> canStart_{false};
    std::string type_;
    int startCount_ = 0;
};
