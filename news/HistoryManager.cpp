#include "news/HistoryManager.h"

#include "core/Common.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"
#include "platform/foundation/files/UserDefaults.h"

#include <algorithm>

namespace {

constexpr const char* kHistoryVersionKey = "history_version1";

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
    info.infoTime = time ? *time : Common::getDateStringFromDate(fnd::Date::now());
    info.infoMatchID = matchID.value_or("");
    info.infoLabels = labels.value_or("");
    return info;
}

HistoryManager& HistoryManager::sharedDownloadManager() {
    static HistoryManager manager;
    return manager;
}

HistoryManager::HistoryManager() {
    auto& defaults = fnd::UserDefaults::standard();
    if (defaults.objectForKey(kHistoryVersionKey) != fnd::Json("1")) {
        Common::plistDeletaFileDataWithFileName(HistoryManager::kHistoryFileName);
        defaults.setObject("1", kHistoryVersionKey);
    }
}

void HistoryManager::hisAddNewRecordWithElement(const HistoryInfo& element) {
    fnd::Json list = Common::plistReadArrFormFile(HistoryManager::kHistoryFileName).value_or(fnd::Json::array());
    if (!list.is_array()) list = fnd::Json::array();
    std::optional<fnd::Json> match;
    for (const auto& record : list) {
        if (record.is_object() && record.value("history_filename", fnd::Json()) == fnd::Json(element.infoFilename)) {
            match = record;
        }
    }
    fnd::Json top;
    if (match) {
        fnd::Json kept = fnd::Json::array();
        for (const auto& record : list) {
            if (record != *match) kept.push_back(record);
        }
        list = std::move(kept);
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

void HistoryManager::hisREmoveAllData() { Common::plistDeletaFileDataWithFileName(kHistoryFileName); }
