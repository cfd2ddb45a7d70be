#pragma once

#include "core/BaseObject.h"
#include "schedule/ScheduleElement.h"

#include <cstdint>
#include <memory>
#include <string>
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

using LiveDayList = std::vector<std::shared_ptr<LiveAllObj>>;
// Copies of the days (own element lists, shared entries).
LiveDayList copyLiveDays(const LiveDayList& days);
