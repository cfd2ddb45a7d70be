/*
 * Keeps the viewing history as a list of JSON records in one file and turns them into HistoryInfo
 * values for the screens. An add or a remove reads the whole list, changes it in memory and writes
 * it back while holding mutex_. Records are matched by "history_filename", and new or revisited
 * ones go to the front, which keeps the list newest first. The version check runs in the
 * constructor, before the first caller gets the manager.
 */
#include "news/HistoryManager.h"

#include "core/Common.h"
#include "core/StripNulls.h"
#include "core/UnreadableFile.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/files/UserDefaults.h"

#include <algorithm>

namespace {

constexpr const char* kHistoryVersionKey = "history_version1";

// The stored list; an unreadable file is moved aside first (none when it stays in place).
std::optional<fnd::Json> readHistoryList() { return readListOrSetAside(HistoryManager::kHistoryFileName); }

// The last record of the file name, none when absent.
std::optional<fnd::Json> lastRecordOf(const fnd::Json& list, const std::string& filename) {
    // The loop has no early exit, so with several matches the later one replaces the earlier.
    std::optional<fnd::Json> match;
    for (const auto& record : list) {
        // A record without the key yields null here, which never equals a string, so it cannot
        // match.
        if (record.is_object() && record.value("history_filename", fnd::Json()) == fnd::Json(filename)) match = record;
    }
    return match;
}

// Compares whole records, not just file names: exact copies all go, while an entry for the same
// page with another time stays.
fnd::Json withoutRecord(const fnd::Json& list, const fnd::Json& record) {
    fnd::Json kept = fnd::Json::array();
    for (const auto& each : list) {
        if (each != record) kept.push_back(each);
    }
    return kept;
}

// Answers none for a missing or null field, so that initWithFilename can apply its own default for
// it.
std::optional<std::string> historyText(const fnd::Json& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || it->is_null()) return std::nullopt;
    return stripNullWithString(*it);
}

}  // namespace

HistoryInfo HistoryInfo::initWithFilename(const std::string& filename, const std::optional<std::string>& stitle,
                                          const std::optional<std::string>& luxiangURL,
                                          const std::optional<std::string>& time,
                                          const std::optional<std::string>& matchID,
                                          const std::optional<std::string>& labels) {
    HistoryInfo info;
    info.infoFilename = filename;
    info.infoTitle = stitle.value_or("");
    info.infoLuxiang = luxiangURL.value_or("");
    // The clock is read only when no time was given. A stored record without "history_data" is
    // therefore listed with the current time, which is not written back.
    info.infoTime = time ? *time : Common::getDateStringFromDate(fnd::Date::now());
    info.infoMatchID = matchID.value_or("");
    info.infoLabels = labels.value_or("");
    return info;
}

HistoryManager& HistoryManager::sharedDownloadManager() {
    // A function-local static is built once, even with several threads calling, so versionGate has
    // finished before anyone uses the store.
    static HistoryManager manager;
    return manager;
}

HistoryManager::HistoryManager() { versionGate(); }

void HistoryManager::versionGate() {
    auto& defaults = fnd::UserDefaults::standard();
    // Preferences that were set aside or could not be read say nothing of the history's version:
    // the history is kept (records of another shape are skipped when it is read).
    if (!defaults.storedValuesWereRead()) return;
    // The comparison is with the text "1"; a missing value or a number 1 counts as different and
    // clears the file.
    if (defaults.objectForKey(kHistoryVersionKey) != fnd::Json("1")) {
        // The file goes before the mark is set: if the app stops in between, the next start simply
        // deletes again.
        Common::plistDeletaFileDataWithFileName(HistoryManager::kHistoryFileName);
        defaults.setObject("1", kHistoryVersionKey);
    }
}

void HistoryManager::hisAddNewRecordWithElement(const HistoryInfo& element) {
    if (element.infoFilename.empty()) return;
    const std::lock_guard lock(mutex_);
    auto stored = readHistoryList();
    // Nothing is written when the list could not be read, so the file left in place is not
    // overwritten.
    if (!stored) return;
    fnd::Json list = std::move(*stored);
    fnd::Json top;
    if (const auto match = lastRecordOf(list, element.infoFilename)) {
        // With A, B, C stored, adding B again gives B, A, C. The stored B is reused and only its
        // time changes, so a new title in the element is ignored.
        list = withoutRecord(list, *match);
        top = *match;
        top["history_data"] = element.infoTime;
    } else {
        top = {{"history_data", element.infoTime},     {"history_filename", element.infoFilename},
               {"history_stitle", element.infoTitle},  {"history_luxiang", element.infoLuxiang},
               {"history_match_id", element.infoMatchID}, {"history_labels", element.infoLabels}};
    }
    list.insert(list.begin(), std::move(top));
    Common::plistWriteArrToFile(list, HistoryManager::kHistoryFileName);
}

void HistoryManager::hisRemoveRecordWithFilename(const std::string& filename) {
    const std::lock_guard lock(mutex_);
    auto stored = readHistoryList();
    if (!stored) return;
    fnd::Json list = std::move(*stored);
    // The match is a copy, so it stays valid while list is replaced.
    if (const auto match = lastRecordOf(list, filename)) list = withoutRecord(list, *match);
    Common::plistWriteArrToFile(list, HistoryManager::kHistoryFileName);
}

void HistoryManager::hisREmoveAllData() {
    const std::lock_guard lock(mutex_);
    Common::plistDeletaFileDataWithFileName(kHistoryFileName);
}

std::vector<HistoryInfo> HistoryManager::hisGetAllRecord() {
    const std::lock_guard lock(mutex_);
    const fnd::Json list = readHistoryList().value_or(fnd::Json::array());
    std::vector<HistoryInfo> records;
    // A record of another shape is skipped; the others are kept.
    for (const auto& record : list) {
        if (!record.is_object() || !record.contains("history_filename")) continue;
        records.push_back(HistoryInfo::initWithFilename(
            historyText(record, "history_filename").value_or(""), historyText(record, "history_stitle"),
            historyText(record, "history_luxiang"), historyText(record, "history_data"),
            historyText(record, "history_match_id"), historyText(record, "history_labels")));
    }
    return records;
}
