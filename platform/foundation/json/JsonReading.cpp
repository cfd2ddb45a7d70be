/*
 * Converts one JSON value to a text, number or boolean by switching on its stored kind, handing
 * strings to the TextValue readings and numbers to numberText. The jsonAs functions answer none
 * for kinds they cannot convert; the others build on them and replace none with a fallback, JSON
 * text or false. Every get or get_ref follows a check of the kind, because get_ref throws on a
 * mismatch.
 */
#include "platform/foundation/json/JsonReading.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/format/NumberText.h"
#include "platform/foundation/json/JsonText.h"
#include "platform/foundation/format/TextValue.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace fnd {

namespace {

// Converting a double outside the range of long long is undefined, so the limits are tested first.
// NaN compares false with everything and would slip past both, hence its own test.
long long clampedInteger(double value) {
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (std::isnan(value)) return 0;
    // The upper test includes 2^63, since the largest long long, 2^63 - 1, has no exact double.
    // The lower one excludes -2^63, which is itself a valid result.
    if (value >= kLimit) return std::numeric_limits<long long>::max();
    if (value < -kLimit) return std::numeric_limits<long long>::min();
    return static_cast<long long>(value);
}

}  // namespace

std::optional<std::string> jsonAsText(const Json& value) {
    switch (value.type()) {
    case Json::value_t::string: return value.get_ref<const std::string&>();
    case Json::value_t::boolean: return numberText(value.get<bool>());
    case Json::value_t::number_integer: return numberText(value.get<long long>());
    case Json::value_t::number_unsigned: return numberText(value.get<unsigned long long>());
    case Json::value_t::number_float: return numberText(value.get<double>());
    default: return std::nullopt;
    }
}

std::optional<long long> jsonAsLongLong(const Json& value) {
    switch (value.type()) {
    case Json::value_t::boolean: return value.get<bool>() ? 1 : 0;
    case Json::value_t::number_integer: return value.get<long long>();
    case Json::value_t::number_unsigned: {
        const auto number = value.get<unsigned long long>();
        constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        // An unsigned 18446744073709551615 becomes 9223372036854775807 here. JsonValue for integer
        // members handles unsigned numbers before calling this, so that an unsigned 64-bit member
        // can keep the full value.
        return number > kMax ? std::numeric_limits<long long>::max() : static_cast<long long>(number);
    }
    case Json::value_t::number_float: return clampedInteger(value.get<double>());
    case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        // textLongLongValue gives 0 for both "0" and "abc"; this test turns the second into none,
        // so the caller's default survives. ".5" passes and reads as 0.
        if (!textBeginsWithNumber(text)) return std::nullopt;
        return textLongLongValue(text);
    }
    default: return std::nullopt;
    }
}

std::optional<double> jsonAsDouble(const Json& value) {
    switch (value.type()) {
    case Json::value_t::boolean: return value.get<bool>() ? 1.0 : 0.0;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    // Integers beyond 2^53 may be rounded to the nearest double.
    case Json::value_t::number_float: return value.get<double>();
    case Json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        if (!textBeginsWithNumber(text)) return std::nullopt;
        return textDoubleValue(text);
    }
    default: return std::nullopt;
    }
}

std::optional<bool> jsonAsBool(const Json& value) {
    switch (value.type()) {
    case Json::value_t::boolean: return value.get<bool>();
    case Json::value_t::number_integer: return value.get<long long>() != 0;
    case Json::value_t::number_unsigned: return value.get<unsigned long long>() != 0;
    case Json::value_t::number_float: return value.get<double>() != 0;
    // A string always gives an answer here: "abc" is false, not none, so it overwrites a default
    // of true.
    case Json::value_t::string: return textBoolValue(value.get_ref<const std::string&>());
    default: return std::nullopt;
    }
}

std::string jsonTextOrDump(const Json& value) {
    if (auto text = jsonAsText(value)) return std::move(*text);
    // Reached for null, objects and arrays; null gives the text "null", not an empty one.
    return dumpJson(value);
}

// The fallback replaces none only: "abc" gives the fallback, while "0" gives 0.
long long jsonInteger(const Json& value, long long fallback) { return jsonAsLongLong(value).value_or(fallback); }

double jsonDouble(const Json& value, double fallback) { return jsonAsDouble(value).value_or(fallback); }

std::string jsonText(const Json& value, const std::string& fallback) { return jsonAsText(value).value_or(fallback); }

bool jsonBoolSkippingSignAndZeros(const Json& value) { return jsonAsBool(value).value_or(false); }

bool jsonBoolByFirstCharacter(const Json& value) {
    if (!value.is_string()) return jsonBoolSkippingSignAndZeros(value);
    const auto& text = value.get_ref<const std::string&>();
    // Skips ASCII blanks only, unlike textBoolValue: a text that starts with a no-break space is
    // false here.
    const auto first = text.find_first_not_of(" \t\n\v\f\r");
    // npos means an empty or all-blank text and must be ruled out before indexing. "0" and signs
    // are missing from the set, which makes "01" and "-1" false.
    return first != std::string::npos && std::string_view("YyTt123456789").find(text[first]) != std::string_view::npos;
}

}  // namespace fnd
