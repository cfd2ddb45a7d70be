/*
 * Reads the start of a text as a number or a truth value and never reports failure: what cannot be
 * read counts as 0 or false. The readings share their first two steps, skipping blanks and then
 * taking at most one sign, each of which shortens the caller's view. The order matters: a blank
 * after the sign ends the reading, so "- 5" gives 0. Callers that must tell a real 0 from an
 * unreadable text ask textBeginsWithNumber first.
 */
#include "platform/foundation/format/TextValue.h"

#include <charconv>
#include <climits>
#include <limits>
#include <string>

namespace fnd {

namespace {

// Length of the blank at the front of `text`, 0 when it starts with none.
size_t blankLength(std::string_view text) {
    // front() needs a non-empty text; returning 0 here also ends the loop in skipBlanks once
    // everything is consumed.
    if (text.empty()) return 0;
    switch (text.front()) {
    case ' ': case '\t': case '\n': case '\r': case '\v': case '\f': return 1;
    default: break;
    }
    // Multi-byte blanks are matched as whole UTF-8 sequences, so skipping one never leaves part of
    // a character behind.
    if (text.starts_with("\xC2\xA0")) return 2;      // U+00A0 no-break space
    if (text.starts_with("\xE3\x80\x80")) return 3;  // U+3000 ideographic space
    return 0;
}

std::string_view skipBlanks(std::string_view text) {
    while (const size_t length = blankLength(text)) text.remove_prefix(length);
    return text;
}

// Removes a leading sign; true when it was "-".
bool takeSign(std::string_view& text) {
    // Takes one sign at most: "--5" keeps its second "-", which is no digit, and so reads as 0.
    if (text.empty()) return false;
    if (text.front() == '+' || text.front() == '-') {
        const bool negative = text.front() == '-';
        text.remove_prefix(1);
        return negative;
    }
    return false;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `from` may equal text.size(), as for the fraction of "5."; the run is then 0.
size_t digitRun(std::string_view text, size_t from) {
    size_t end = from;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - from;
}

// The leading integer, clamped to [min, max] of T.
template <class T>
T leadingInteger(std::string_view text) {
    text = skipBlanks(text);
    const bool negative = takeSign(text);
    // Accumulate towards the sign so that the smallest value is reachable.
    T value = 0;
    for (const char c : text) {
        if (!isDigit(c)) break;
        const int digit = c - '0';
        if (negative) {
            // Checked before multiplying, because signed overflow is undefined. For a 32-bit int
            // and digit 8 the bound is -214748364, so "-2147483648" is still computed exactly;
            // digit 9 moves the bound to -214748363 and the smallest value is returned.
            if (value < (std::numeric_limits<T>::min() + digit) / 10) return std::numeric_limits<T>::min();
            value = value * 10 - digit;
        } else {
            if (value > (std::numeric_limits<T>::max() - digit) / 10) return std::numeric_limits<T>::max();
            value = value * 10 + digit;
        }
    }
    return value;
}

// Decimal exponent of the first significant digit of `mantissa` (digits with an
// optional '.'), before any written exponent; very negative when all are zero.
long significantExponent(std::string_view mantissa) {
    // Examples: "1234" gives 3, "0.05" gives -2. Only the position of the first non-zero digit
    // counts, so leading zeros do not distort the result.
    const size_t point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const size_t firstNonZero = whole.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos) return static_cast<long>(whole.size() - firstNonZero) - 1;
    if (point == std::string_view::npos) return LONG_MIN / 2;
    const std::string_view fraction = mantissa.substr(point + 1);
    const size_t firstInFraction = fraction.find_first_not_of('0');
    if (firstInFraction == std::string_view::npos) return LONG_MIN / 2;
    return -static_cast<long>(firstInFraction) - 1;
}

template <class T>
T leadingFloating(std::string_view text) {
    text = skipBlanks(text);
    const bool negative = takeSign(text);
    // The extent of the number is measured by hand before from_chars sees it, which keeps out
    // forms that from_chars would accept, such as "inf" and "nan".
    const size_t wholeDigits = digitRun(text, 0);
    size_t end = wholeDigits;
    size_t fractionDigits = 0;
    if (end < text.size() && text[end] == '.') {
        fractionDigits = digitRun(text, end + 1);
        end += 1 + fractionDigits;
    }
    // Without a digit on either side of the point there is no number: "." and "-" give plain 0.
    if (wholeDigits + fractionDigits == 0) return 0;
    const std::string_view mantissa = text.substr(0, end);
    long writtenExponent = 0;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t at = end + 1;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        // The exponent joins the number only if it has digits; otherwise `end` stays before the
        // "e", so "1e+" reads as 1.
        if (const size_t exponentDigits = digitRun(text, at)) {
            const std::string_view exponentText = text.substr(end + 1, at - end - 1 + exponentDigits);
            // Clamped to int, so an exponent of any length still yields a usable sign and size for
            // the overflow test below.
            writtenExponent = leadingInteger<int>(exponentText);
            end = at + exponentDigits;
        }
    }

    std::string number(text.substr(0, end));
    if (!number.empty() && number.front() == '.') number.insert(number.begin(), '0');
    T value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars leaves `value` unchanged when out of range and does not say in which direction,
    // so the decimal exponent decides. "0.001e400" gives -3 + 400 = 397, hence infinity; "1e-400"
    // gives -400, hence 0.
    if (result.ec == std::errc::result_out_of_range) {
        const bool overflow = significantExponent(mantissa) + writtenExponent > 0;
        value = overflow ? std::numeric_limits<T>::infinity() : T(0);
    }
    // The sign was removed earlier and is applied last, so it also reaches infinity and zero:
    // "-1e400" gives minus infinity.
    return negative ? -value : value;
}

}  // namespace

bool textBeginsWithNumber(std::string_view text) {
    text = skipBlanks(text);
    takeSign(text);
    // One point may precede the digit: "-.5" passes, "." and "..5" do not.
    if (!text.empty() && text.front() == '.') text.remove_prefix(1);
    return !text.empty() && isDigit(text.front());
}

int textIntValue(std::string_view text) { return leadingInteger<int>(text); }
long textIntegerValue(std::string_view text) { return leadingInteger<long>(text); }
long long textLongLongValue(std::string_view text) { return leadingInteger<long long>(text); }
double textDoubleValue(std::string_view text) { return leadingFloating<double>(text); }
float textFloatValue(std::string_view text) { return leadingFloating<float>(text); }

bool textBoolValue(std::string_view text) {
    text = skipBlanks(text);
    takeSign(text);
    while (!text.empty() && text.front() == '0') text.remove_prefix(1);
    // Nothing but blanks, a sign and zeros was there, so "000" is false. Zeros are dropped
    // whatever follows them, so "0Y" is true.
    if (text.empty()) return false;
    const char c = text.front();
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace fnd
