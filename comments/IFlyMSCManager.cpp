#include "comments/IFlyMSCManager.h"

std::shared_ptr<IFlyMSCManager> IFlyMSCManager::sharedManager() {
    static const auto manager = std::make_shared<IFlyMSCManager>();
    return manager;
}

void IFlyMSCManager::onStartWithSpeedText(const std::string& text) {
    if (reading_) {
        reading_ = false;
        return;
    }
    reading_ = true;
    spokenText_ = text;
}

void IFlyMSCManager::resetForTesting() {
    reading_ = false;
    spokenText_.clear();
    setupCount_ = 0;
    cleanCount_ = 0;
    resultWord_ = nullptr;
}
