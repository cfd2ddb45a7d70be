/*
 * Keeps an in-memory record of analytics calls behind one mutex. Setters overwrite the latest
 * value, while events and page calls are appended in call order and stay until resetForTesting.
 * Getters return copies taken under the lock, so a caller can inspect them while other threads go
 * on recording. Open pages are not stored but worked out from the page calls when asked.
 */
#include "platform/kits/Analytics.h"

#include <algorithm>

namespace kit {

Analytics& Analytics::shared() {
    static Analytics instance;
    return instance;
}

void Analytics::setAppVersion(const std::string& version) {
    std::lock_guard lock(mutex_);
    appVersion_ = version;
}

void Analytics::setCrashReportEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    crashReportEnabled_ = enabled;
}

// A repeated start replaces the key, policy and channel together under one lock, so no reader sees
// a value half written.
void Analytics::start(const std::string& appKey, int reportPolicy, const std::string& channelId) {
    std::lock_guard lock(mutex_);
    started_ = true;
    appKey_ = appKey;
    reportPolicy_ = reportPolicy;
    channelId_ = channelId;
}

void Analytics::updateOnlineConfig() {
    std::lock_guard lock(mutex_);
    ++onlineConfigUpdates_;
}

void Analytics::beginLogPageView(const std::string& page) {
    std::lock_guard lock(mutex_);
    pageCalls_.push_back({page, true});
}

void Analytics::endLogPageView(const std::string& page) {
    std::lock_guard lock(mutex_);
    pageCalls_.push_back({page, false});
}

void Analytics::event(const std::string& eventId) {
    std::lock_guard lock(mutex_);
    // No label is recorded as nullopt, which compares unequal to an event whose label is an empty
    // string.
    events_.push_back({eventId, std::nullopt});
}

void Analytics::event(const std::string& eventId, const std::string& label) {
    std::lock_guard lock(mutex_);
    events_.push_back({eventId, label});
}

std::string Analytics::appVersion() const {
    std::lock_guard lock(mutex_);
    return appVersion_;
}

bool Analytics::isCrashReportEnabled() const {
    std::lock_guard lock(mutex_);
    return crashReportEnabled_;
}

bool Analytics::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::string Analytics::appKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

int Analytics::reportPolicy() const {
    std::lock_guard lock(mutex_);
    return reportPolicy_;
}

std::string Analytics::channelId() const {
    std::lock_guard lock(mutex_);
    return channelId_;
}

int Analytics::onlineConfigUpdates() const {
    std::lock_guard lock(mutex_);
    return onlineConfigUpdates_;
}

std::vector<Analytics::Event> Analytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<Analytics::PageCall> Analytics::pageCalls() const {
    std::lock_guard lock(mutex_);
    return pageCalls_;
}

// Replays the recorded calls: a begin appends its page, an end removes the latest open entry of
// the same name. Begin A, begin B, begin A, end A leaves A, B. An end with no open match is
// ignored.
std::vector<std::string> Analytics::openPages() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> open;
    for (const auto& call : pageCalls_) {
        if (call.begin) {
            open.push_back(call.page);
        } else if (const auto it = std::find(open.rbegin(), open.rend(), call.page); it != open.rend()) {
            // A reverse iterator's base() lies one element past it, so stepping on first yields
            // the forward iterator to the match itself.
            open.erase(std::next(it).base());
        }
    }
    return open;
}

void Analytics::resetForTesting() {
    std::lock_guard lock(mutex_);
    appVersion_.clear();
    // True is the initial state, so a reset turns crash reporting back on.
    crashReportEnabled_ = true;
    started_ = false;
    appKey_.clear();
    reportPolicy_ = 0;
    channelId_.clear();
    onlineConfigUpdates_ = 0;
    events_.clear();
    pageCalls_.clear();
}

}  // namespace kit
