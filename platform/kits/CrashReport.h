#pragma once

#include <mutex>
#include <string>

namespace kit {

// The outside crash-report service's client: started with the app id, told the user id.
// Recorded only; the app id is kept but never logged. Calls may come from any thread.
class CrashReport {
public:
    static CrashReport& shared();

    void start(const std::string& appId);
    void setUserId(const std::string& userId);

    bool isStarted() const;
    int startCount() const;
    std::string appId() const;
    std::string userId() const;

    void resetForTesting();

private:
    CrashReport() = default;

    mutable std::mutex mutex_;
    int startCount_ = 0;
    std::string appId_;
    std::string userId_;
};

}  // namespace kit
