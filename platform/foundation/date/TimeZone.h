#pragma once

#include "platform/foundation/date/Date.h"

#include <optional>
#include <string>
#include <string_view>

namespace fnd {

// A time zone named by its IANA identifier ("Asia/Shanghai"). The device zone comes
// from the TZ environment variable (or the host setting when TZ is unset).
class TimeZone {
public:
    // The device zone, read again whenever TZ changes. An unknown setting gives GMT.
    static TimeZone system();
    static TimeZone utc();
    // The zone with this identifier ("America/New_York", "GMT", "UTC"); none when unknown.
    static std::optional<TimeZone> named(std::string_view identifier);

    const std::string& identifier() const { return identifier_; }
    // The zone's offset from GMT at `date`, daylight saving included (+28800 for Shanghai).
    int secondsFromGMT(Date date) const;

    bool operator==(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}

    std::string identifier_;
};

}  // namespace fnd
