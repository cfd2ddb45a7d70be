#include "news/HistoryManager.h"

#include "platform/foundation/files/AppFolders.h"

#include <filesystem>
#include <system_error>

HistoryManager& HistoryManager::sharedDownloadManager() {
    static HistoryManager manager;
    return manager;
}

void HistoryManager::hisREmoveAllData() {
    std::error_code error;
    std::filesystem::remove(fnd::AppFolders::documents() / kHistoryFileName, error);
}
