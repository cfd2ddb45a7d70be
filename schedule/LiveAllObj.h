#pragma once

#include "core/BaseObject.h"
#include "schedule/ScheduleElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// One day of the live schedule: its date ("yyyy-MM-dd"), its heading as the server writes it
// and its elements in server order. A day whose date and heading are the same text is the
// headline day.
class LiveAllObj : public BaseObject {
public:
    std::string liveAllDate;
    std::string liveAllDateWeek;
    std::vector<ScheduleElement> liveALlList;
    std::int64_t code = 0;

    void initContentWithDic(const fnd::Json& dic) override;
    static std::shared_ptr<LiveAllObj> initContentWithDate(std::string date, std::string dateWeek,
                                                           std::vector<ScheduleElement> list);
    // One entry per element, each marked for importance.
    static std::vector<ScheduleElement> getListInfoWithDataArr(const fnd::Json& array);

    bool isHeadlineDay() const { return liveAllDate == liveAllDateWeek; }
    // A copy of the day with its own element list (the entries are shared).
    std::shared_ptr<LiveAllObj> copyDay() const;
};

class HeadElement;

// An element of a match page's list: a schedule day, or a headline element standing among the
// days as a section of its own. Readers that walk a list look at the kind of each.
using DayListElement = std::variant<std::shared_ptr<LiveAllObj>, std::shared_ptr<HeadElement>>;
using LiveDayList = std::vector<DayListElement>;

inline std::shared_ptr<LiveAllObj> dayOfListElement(const DayListElement& element) {
    const auto* day = std::get_if<std::shared_ptr<LiveAllObj>>(&element);
    return day ? *day : nullptr;
}

inline std::shared_ptr<HeadElement> headElementOfListElement(const DayListElement& element) {
    const auto* head = std::get_if<std::shared_ptr<HeadElement>>(&element);
    return head ? *head : nullptr;
}

// The schedule days of a list, in order, without its headline elements.
std::vector<std::shared_ptr<LiveAllObj>> scheduleDaysOf(const LiveDayList& list);
// Copies of the days (own element lists, shared entries); headline elements are shared.
LiveDayList copyLiveDays(const LiveDayList& days);
