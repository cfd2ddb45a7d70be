#include "platform/foundation/date/TimeZone.h"

#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace fnd {

namespace {

std::unique_ptr<icu::TimeZone> makeIcuZone(std::string_view identifier) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())))));
}

bool isUnknown(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    icu::UnicodeString unknown;
    zone.getID(id);
    icu::TimeZone::getUnknown().getID(unknown);
    return id == unknown;
}

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The host's zone as ICU detects it (TZ first, then the system setting).
std::string detectHostZone() {
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    if (!zone || isUnknown(*zone)) return "GMT";
    icu::UnicodeString id;
    return utf8(zone->getID(id));
}

// The device zone's identifier. Detecting reads TZ (and maybe /etc/localtime), so the answer is
// kept for the TZ text it came from and found again when TZ changes.
class SystemZone {
public:
    static SystemZone& shared() {
        static SystemZone zone;
        return zone;
    }

    std::string identifier() {
        const char* raw = std::getenv("TZ");
        const std::string setting = raw ? std::string("=") + raw : std::string();
        const std::lock_guard lock(mutex_);
        if (identifier_.empty() || setting != setting_) {
            identifier_ = detectHostZone();
            setting_ = setting;
        }
        return identifier_;
    }

private:
    std::mutex mutex_;
    std::string setting_;     // "=" + TZ, or "" when TZ is unset
    std::string identifier_;
};

}  // namespace

TimeZone TimeZone::system() { return TimeZone(SystemZone::shared().identifier()); }

TimeZone TimeZone::utc() { return TimeZone("GMT"); }

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    if (identifier.empty()) return std::nullopt;
    const auto zone = makeIcuZone(identifier);
    if (!zone || isUnknown(*zone)) return std::nullopt;
    return TimeZone(std::string(identifier));
}

int TimeZone::secondsFromGMT(Date date) const {
    const auto zone = makeIcuZone(identifier_);
    if (!zone) return 0;
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    zone->getOffset(date.secondsSince1970() * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

}  // namespace fnd
