#pragma once

#include "news/HistoryInfo.h"

#include <mutex>
#include <vector>

// The viewing history, newest first, kept in the documents file "history_info.plist".
// Every operation reads the file afresh and writes it back, under one lock, so a clear made on
// another thread is never undone by an add that read the list before it.
class HistoryManager {
public:
    static HistoryManager& sharedDownloadManager();
    // A record with the same file name moves to the top with the new time (its other fields
    // kept); else the element is inserted at the top. An element without a file name is not
    // stored: it would make the next listing discard the whole history.
    void hisAddNewRecordWithElement(const HistoryInfo& element);
    // Deletes the record of the file name; the list is written back in every case.
    void hisRemoveRecordWithFilename(const std::string& filename);
    // Deletes the history file from the Documents folder when it exists.
    void hisREmoveAllData();
    // Every record, newest first. A file of the earlier format (first record without a file
    // name) is deleted; the records read are still answered this once.
    std::vector<HistoryInfo> hisGetAllRecord();

    // Deletes a history of the earlier format once per device ("history_version1" not "1");
    // run when the store is made.
    static void versionGate();

    static constexpr const char* kHistoryFileName = "history_info.plist";

private:
    HistoryManager();
    std::mutex mutex_;
};
