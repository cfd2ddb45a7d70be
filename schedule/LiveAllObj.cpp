#include "schedule/LiveAllObj.h"

#include "core/StripNulls.h"
#include "schedule/MatchLinkInfo.h"

void LiveAllObj::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    if (const auto date = dic.find("formatDate"); date != dic.end()) liveAllDate = stripNullWithString(*date);
    if (const auto week = dic.find("date"); week != dic.end()) liveAllDateWeek = stripNullWithString(*week);
    if (const auto list = dic.find("list"); list != dic.end()) liveALlList = getListInfoWithDataArr(*list);
}

std::shared_ptr<LiveAllObj> LiveAllObj::initContentWithDate(std::string date, std::string dateWeek,
                                                            std::vector<ScheduleElement> list) {
    auto day = std::make_shared<LiveAllObj>();
    day->liveAllDate = std::move(date);
    day->liveAllDateWeek = std::move(dateWeek);
    day->liveALlList = std::move(list);
    return day;
}

std::vector<ScheduleElement> LiveAllObj::getListInfoWithDataArr(const fnd::Json& array) {
    std::vector<ScheduleElement> list;
    if (!array.is_array()) return list;
    for (const auto& element : array) {
        if (!element.is_object()) continue;
        auto entry = BaseObject::create<MatchLinkInfo>(element);
        entry->updateContentTitleAttributed();
        list.emplace_back(std::move(entry));
    }
    return list;
}
