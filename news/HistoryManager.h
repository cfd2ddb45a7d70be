#pragma once

#include "news/HistoryInfo.h"

// The viewing history, newest first, kept in the documents file "history_info.plist".
// Every operation reads the file afresh and writes it back. Main thread.
class HistoryManager {
public:
    static HistoryManager& sharedDownloadManager();
    // A record with the same file name moves to the top with the new time; else the element is
    // inserted at the top.
    void hisAddNewRecordWithElement(const HistoryInfo& element);
    // Deletes the history file from the Documents folder when it exists.
    void hisREmoveAllData();

    static constexpr const char* kHistoryFileName = "history_info.plist";

private:
    HistoryManager();
};
