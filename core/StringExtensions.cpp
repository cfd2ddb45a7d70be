/*
 * Small text helpers, mostly thin layers over the platform's text, date and random functions. For
 * a date given as Unix seconds in text, getDateStringWithDateStr has date read the number and
 * getDateStringWithDate format and log it. No state is kept between calls.
 */
#include "core/StringExtensions.h"

#include "core/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/crypto/SecureRandom.h"
#include "platform/foundation/format/StringWithFormat.h"
#include "platform/foundation/format/TextValue.h"
#include "platform/foundation/text/PercentEncoding.h"
#include "platform/foundation/text/StringFunctions.h"
#include "platform/foundation/text/TextEncoding.h"

fnd::Date date(std::string_view text) { return fnd::Date(fnd::textDoubleValue(text)); }

std::string getDateStringWithDate(fnd::Date date, std::string_view dateFormat) {
    const std::string text = DateFormatter{std::string(dateFormat)}.stringFromDate(date);
    fnd::log(fnd::stringWithFormat("date: %@", text));
    return text;
}

std::string getDateStringWithDateStr(std::string_view text, std::string_view dateFormat) {
    // Without this check an empty text would be read as a non-number and come out as a formatted
    // 1970 date.
    if (text.empty()) return "";
    return getDateStringWithDate(::date(text), dateFormat);
}

std::string cutTrimstrbByOldStr(std::string_view text) {
    std::string trimmed = fnd::trimWhitespaceAndNewlines(text);
    // The trim only reaches the ends; these two passes take out breaks inside the text. Inner
    // blanks stay, so " a\r\n b " becomes "a b".
    trimmed = fnd::replaceAll(trimmed, "\r", "");
    return fnd::replaceAll(trimmed, "\n", "");
}

std::size_t stringEncodingLength(std::string_view text) { return fnd::gb18030Length(text); }

std::string randomizationAtLength(std::size_t length) {
    std::string text;
    text.reserve(length);
    for (std::size_t index = 0; index < length; ++index) {
        // The first draw picks the kind and the second the character, so a particular letter has a
        // chance of 1/2 * 1/26 = 1/52 at each position.
        const bool digit = fnd::secureRandomUniform(2) == 0;
        text.push_back(digit ? static_cast<char>('0' + fnd::secureRandomUniform(9))
                             : static_cast<char>('a' + fnd::secureRandomUniform(26)));
    }
    return text;
}

std::string stringByURLEncode(std::string_view text) { return fnd::percentEscapeQueryValue(text); }
