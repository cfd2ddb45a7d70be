#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/date/Date.h"

#include <cstdint>
#include <optional>
#include <string>

// An older schedule item with its fields set once by its initialiser.
struct QuorvexDataObject {
    std::string qvType;
    std::string qvTitle;
    std::string qvTime;
    fnd::Json qvTVs = fnd::Json::array();
    std::string qvURL;
    std::string qvKeywords;
    std::string qvPinglun;
    std::string qvLabel;
    std::string qvDayTime;
    std::int64_t qvActivityId = 0;
    std::optional<fnd::Date> qvTimeWithDate;

    static QuorvexDataObject initWithType(std::string type, std::string title, std::string time, fnd::Json tvs,
                                          std::string url, std::string keywords, std::string pinglun,
                                          std::string label, std::string dayTime) {
        QuorvexDataObject object;
        object.qvType = std::move(type);
        object.qvTitle = std::move(title);
        object.qvTime = std::move(time);
        object.qvTVs = std::move(tvs);
        object.qvURL = std::move(url);
        object.qvKeywords = std::move(keywords);
        object.qvPinglun = std::move(pinglun);
        object.qvLabel = std::move(label);
        object.qvDayTime = std::move(dayTime);
        return object;
    }
};
