/*
 * Records the start calls, app id and user id under one mutex; the started state is derived from
 * the count, so the two cannot disagree.
 */
#include "platform/kits/CrashReport.h"

namespace kit {

CrashReport& CrashReport::shared() {
    static CrashReport instance;
    return instance;
}

void CrashReport::start(const std::string& appId) {
    std::lock_guard lock(mutex_);
    // Repeated starts add up, while the app id keeps only the last value given.
    ++startCount_;
    appId_ = appId;
}

void CrashReport::setUserId(const std::string& userId) {
    std::lock_guard lock(mutex_);
    userId_ = userId;
}

bool CrashReport::isStarted() const {
    std::lock_guard lock(mutex_);
    return startCount_ > 0;
}

int CrashReport::startCount() const {
    std::lock_guard lock(mutex_);
    return startCount_;
}

std::string CrashReport::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

std::string CrashReport::userId() const {
    std::lock_guard lock(mutex_);
    return userId_;
}

// Clearing the count also makes isStarted false again.
void CrashReport::resetForTesting() {
    std::lock_guard lock(mutex_);
    startCount_ = 0;
    appId_.clear();
    userId_.clear();
}

}  // namespace kit
