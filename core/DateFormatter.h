#pragma once

#include "platform/foundation/date/Date.h"
#include "platform/foundation/date/DateFormat.h"
#include "platform/foundation/date/TimeZone.h"

#include <optional>
#include <string>

// A date pattern with its zone and locale, to format and parse dates with.
struct DateFormatter {
    std::string dateFormat;
    fnd::TimeZone timeZone = fnd::TimeZone::system();
    std::string locale = std::string(fnd::kPosixLocale);

    std::string stringFromDate(fnd::Date date) const { return fnd::formatDate(date, dateFormat, timeZone, locale); }
    std::optional<fnd::Date> dateFromString(const std::string& text) const {
        return fnd::parseDate(text, dateFormat, timeZone, locale);
    }
};
