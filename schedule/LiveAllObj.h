#pragma once

#include "core/BaseObject.h"
#include "schedule/ScheduleElement.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One day of the live schedule: its date ("yyyy-MM-dd"), its heading as the server writes it
// and its elements in server order.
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
};
