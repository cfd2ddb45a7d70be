/*
 * Formats and parses dates with ICU formatters held in one process-wide cache. formatDate and
 * parseDate each pass a lambda to FormatterCache::with, which finds or builds the formatter and
 * runs the lambda while the lock is held. A formatter that can't be built reaches the lambda as
 * null, which becomes an empty string or no date.
 */
#include "platform/foundation/date/DateFormat.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace fnd {

namespace {

icu::UnicodeString unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(std::string_view pattern, std::string_view locale,
                                                     const TimeZone& zone) {
    UErrorCode status = U_ZERO_ERROR;
    // The copy supplies the terminating zero that c_str() needs and a string_view may lack.
    const icu::Locale icuLocale(std::string(locale).c_str());
    auto formatter = std::make_unique<icu::SimpleDateFormat>(unicode(pattern), icuLocale, status);
    if (U_FAILURE(status)) return nullptr;
    // The formatter takes ownership of the new zone.
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(unicode(zone.identifier())));
    // Lenient parsing would roll February 30 over into March instead of failing.
    formatter->setLenient(false);
    return formatter;
}

// ICU formatters take milliseconds to build and are not safe to share between threads:
// keep one per (pattern, locale, zone) and use it under the lock.
class FormatterCache {
public:
    static FormatterCache& shared() {
        static FormatterCache cache;
        return cache;
    }

    // `use` runs under a non-recursive mutex, so it must not call formatDate or parseDate. It must
    // not keep the pointer either, as a later call may clear the cache.
    template <typename Use>
    auto with(std::string_view pattern, std::string_view locale, const TimeZone& zone, Use&& use)
        -> decltype(use(std::declval<icu::SimpleDateFormat*>())) {
        std::string key;
        // The separator keeps pairs such as "a", "bc" and "ab", "c" from sharing a key.
        key.append(pattern).append(1, '\x1f').append(locale).append(1, '\x1f').append(zone.identifier());
        const std::lock_guard lock(mutex_);
        auto found = formatters_.find(key);
        if (found == formatters_.end()) {
            // Bounds the cache: with 64 entries held, a new key empties the map and is then stored
            // alone.
            if (formatters_.size() >= kCapacity) formatters_.clear();
            // A null result is stored too, so a failed build isn't repeated until the map is
            // cleared.
            found = formatters_.emplace(std::move(key), makeFormatter(pattern, locale, zone)).first;
        }
        return use(found->second.get());
    }

private:
    static constexpr std::size_t kCapacity = 64;

    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>> formatters_;
};

}  // namespace

std::string formatDate(Date date, std::string_view pattern, const TimeZone& zone, std::string_view locale) {
    return FormatterCache::shared().with(pattern, locale, zone, [&](icu::SimpleDateFormat* formatter) {
        std::string out;
        if (!formatter || !std::isfinite(date.secondsSince1970())) return out;
        icu::UnicodeString text;
        formatter->format(date.secondsSince1970() * 1000.0, text);
        text.toUTF8String(out);
        return out;
    });
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern, const TimeZone& zone,
                              std::string_view locale) {
    const icu::UnicodeString input = unicode(text);
    return FormatterCache::shared().with(
        pattern, locale, zone, [&](icu::SimpleDateFormat* formatter) -> std::optional<Date> {
            if (!formatter || input.isEmpty()) return std::nullopt;
            icu::ParsePosition position(0);
            const UDate millis = formatter->parse(input, position);
            // Parsing "2026-01-02x" as "yyyy-MM-dd" stops at index 10 of 11, so it gives no date.
            if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
            return Date(millis / 1000.0);
        });
}

std::string utcDescription(Date date) { return formatDate(date, "yyyy-MM-dd HH:mm:ss Z", TimeZone::utc()); }

}  // namespace fnd
