#include "video/DownManager.h"

DownManager& DownManager::sharedDownloadManager() {
    static DownManager manager;
    return manager;
}

void DownManager::mp4CancelDownload() { ++cancelCount_; }

void DownManager::allVideoStateChangeToWaiting() { ++waitingCount_; }
