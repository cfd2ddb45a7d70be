// Cache clearing of the settings page.
#include "app/SettingViewController.h"

#include "app/PageServices.h"
#include "core/Common.h"
#include "core/KRTCleanCachesHelper.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WorkQueue.h"
#include "platform/foundation/files/AppFolders.h"
#include "platform/ui/imageloader/ImageManager.h"
#include "ui/QVTableView.h"

#include <filesystem>
#include <system_error>

void SettingViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long buttonIndex) {
    if (buttonIndex != 1) return;
    Common::showWaitingOnViewControl(sharedAs<SettingViewController>());
    // The image loader's memory cache belongs to the main thread; the rest is file work.
    ui::ImageManager::shared()->clearMemory();
    const std::weak_ptr<SettingViewController> weak = sharedAs<SettingViewController>();
    auto done = [weak] {
        if (const auto self = weak.lock()) self->cleanFinish();
    };
    // The worker holds nothing of the screen: a screen left meanwhile is destroyed on the main
    // thread, and the caches are cleared all the same.
    fnd::WorkQueue::global().async([done = std::move(done)]() mutable {
        threadToCleanData();
        fnd::RunLoop::main().post(std::move(done));
    });
}

void SettingViewController::threadToCleanData() {
    ui::ImageManager::shared()->clearDisk();
    // The temporary folder is emptied but kept: downloads and atomic writes put their files
    // there.
    std::error_code error;
    const auto temporary = fnd::AppFolders::temporary();
    for (auto entry = std::filesystem::directory_iterator(temporary, error);
         !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::error_code ignored;
        std::filesystem::remove_all(entry->path(), ignored);
    }
    KRTCleanCachesHelper::clearCachesFromDirectoryPath(fnd::AppFolders::caches().string() + "/");
    if (const auto& clearHistory = PageServices::shared().clearReadingHistory) clearHistory();
    // URL loading keeps no response cache, so there is none to empty.
}

void SettingViewController::cleanFinish() {
    Common::hideWaitingOnViewControl(sharedAs<SettingViewController>());
    if (tableV) tableV->reloadData();
}

float SettingViewController::folderSizeAtPath(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) return 0;
    long long bytes = 0;
    for (auto entry = std::filesystem::recursive_directory_iterator(path, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        bytes += fileSizeAtPath(entry->path().string());
    }
    return static_cast<float>(static_cast<double>(bytes) * (1.0 / 1048576.0));
}

long long SettingViewController::fileSizeAtPath(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<long long>(size);
}
