#pragma once

// The viewing history. Only the deletion of the whole history exists so far.
class HistoryManager {
public:
    static HistoryManager& sharedDownloadManager();

    // Deletes the history file "history_info.plist" from the Documents folder when it exists.
    void hisREmoveAllData();

    static constexpr const char* kHistoryFileName = "history_info.plist";

private:
    HistoryManager() = default;
};
