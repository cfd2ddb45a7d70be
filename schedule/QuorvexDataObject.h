/*
 * Carries one schedule entry as public fields, with the constructor taking its arguments by value
 * and moving them in, so temporaries are not copied.
 */
#pragma once

#include "platform/foundation/Json.h"

#include <cstdint>
#include <optional>
#include <string>

// An older schedule item, set once by its initialiser.
class QuorvexDataObject {
public:
    QuorvexDataObject(std::string type, std::string title, std::string time, fnd::Json tvs, std::string url,
                      std::string keywords, std::string pinglun, std::string label, std::string dayTime)
        : qvType(std::move(type)), qvTitle(std::move(title)), qvTime(std::move(time)), qvTVs(std::move(tvs)),
          qvURL(std::move(url)), qvKeywords(std::move(keywords)), qvPinglun(std::move(pinglun)),
          qvLabel(std::move(label)), qvDayTime(std::move(dayTime)) {}

    std::string qvType;
    std::string qvTitle;
    std::string qvTime;
    fnd::Json qvTVs;
    std::string qvURL;
    std::string qvKeywords;
    std::string qvPinglun;
    std::string qvLabel;
    std::string qvDayTime;
    // Not a constructor argument, so it stays 0 until someone assigns it.
    std::int64_t qvActivityId = 0;
    // Also left out of the constructor; empty means no time value has been set yet.
    std::optional<double> qvTimeWithDate;
};
