#include "match/BarrageDataManager.h"

std::shared_ptr<BarrageDataManager> BarrageDataManager::initWithFilename(const std::string& filename) {
    auto manager = std::make_shared<BarrageDataManager>();
    manager->filename = filename;
    manager->flag = true;
    return manager;
}

void BarrageDataManager::start() {
    if (running_) return;
    running_ = true;
    ++startCount_;
}

void BarrageDataManager::close() { running_ = false; }

void BarrageDataManager::reset() {
    close();
    maxOrderId = 0;
    currentPageNumber = 0;
    ++resetCount_;
    start();
}
