/*
 * Builds the days of the live schedule from JSON or from ready parts, and copies or filters lists
 * that mix days with headline elements. A day's "list" array becomes match entries, each marked
 * for importance before it is stored. The list functions recognise a day through
 * dayOfListElement(), which gives null for a headline element. Copies have their own vectors but
 * point to the same entries, so a change to an entry shows in every copy of the day.
 */
#include "schedule/LiveAllObj.h"

#include "schedule/MatchLinkInfo.h"

void LiveAllObj::initContentWithDic(const fnd::Json& dic) {
    BaseObject::initContentWithDic(dic);
    if (!dic.is_object()) return;
    if (const auto it = dic.find("formatDate"); it != dic.end() && it->is_string()) liveAllDate = it->get<std::string>();
    if (const auto it = dic.find("date"); it != dic.end() && it->is_string()) liveAllDateWeek = it->get<std::string>();
    // A "list" that is present but not an array empties the day's list, while a missing one leaves
    // it as it was.
    if (const auto it = dic.find("list"); it != dic.end()) liveALlList = getListInfoWithDataArr(*it);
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
    list.reserve(array.size());
    for (const auto& element : array) {
        // Only dictionaries make entries; anything else in the list is left out.
        if (!element.is_object()) continue;
        auto entry = BaseObject::create<MatchLinkInfo>(element);
        // Has to follow the reading of the dictionary, since it works on the title read there.
        entry->updateContentTitleAttributed();
        list.emplace_back(std::move(entry));
    }
    return list;
}

// The copy constructor duplicates the vector, so adding or removing elements in the copy leaves
// this day's list alone.
std::shared_ptr<LiveAllObj> LiveAllObj::copyDay() const { return std::make_shared<LiveAllObj>(*this); }

LiveDayList copyLiveDays(const LiveDayList& days) {
    LiveDayList copies;
    copies.reserve(days.size());
    for (const auto& element : days) {
        if (const auto day = dayOfListElement(element)) {
            copies.emplace_back(day->copyDay());
        } else {
            // The element goes in as it is, which keeps the result the same length and order as
            // the input.
            copies.push_back(element);
        }
    }
    return copies;
}

std::vector<std::shared_ptr<LiveAllObj>> scheduleDaysOf(const LiveDayList& list) {
    std::vector<std::shared_ptr<LiveAllObj>> days;
    days.reserve(list.size());
    for (const auto& element : list) {
        // The null test drops headline elements, so positions in the result can differ from those
        // in `list`.
        if (auto day = dayOfListElement(element)) days.push_back(std::move(day));
    }
    return days;
}
