#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// The outside analytics service's client. Nothing leaves the machine: every call is recorded
// so that tests can see which events and page views the program reports. The application key
// is kept but never logged. Calls may come from any thread.
class Analytics {
public:
    struct Event {
        std::string eventId;
        std::optional<std::string> label;
        bool operator==(const Event&) const = default;
    };
    struct PageCall {
        std::string page;
        bool begin = true;  // false for the end of the page
        bool operator==(const PageCall&) const = default;
    };

    static Analytics& shared();

    void setAppVersion(const std::string& version);
    void setCrashReportEnabled(bool enabled);
    // Starts reporting under the application key, with a report policy (0 = at once) and a
    // channel id (empty for none).
    void start(const std::string& appKey, int reportPolicy, const std::string& channelId);
    void updateOnlineConfig();

    // A timed page: begins when shown, ends when hidden.
    void beginLogPageView(const std::string& page);
    void endLogPageView(const std::string& page);

    void event(const std::string& eventId);
    void event(const std::string& eventId, const std::string& label);

    // What was recorded.
    std::string appVersion() const;
    bool isCrashReportEnabled() const;
    bool isStarted() const;
    std::string appKey() const;
    int reportPolicy() const;
    std::string channelId() const;
    int onlineConfigUpdates() const;
    std::vector<Event> events() const;
    std::vector<PageCall> pageCalls() const;
    // Pages begun and not ended yet, in the order they began.
    std::vector<std::string> openPages() const;

    void resetForTesting();

private:
    Analytics() = default;

    mutable std::mutex mutex_;
    std::string appVersion_;
    bool crashReportEnabled_ = true;
    bool started_ = false;
    std::string appKey_;
    int reportPolicy_ = 0;
    std::string channelId_;
    int onlineConfigUpdates_ = 0;
    std::vector<Event> events_;
    std::vector<PageCall> pageCalls_;
};

}  // namespace kit
