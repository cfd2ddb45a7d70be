/*
 * Flattens a JSON dictionary into form text. A recursive walk extends a bracketed key through
 * nested dictionaries and lists, and each leaf adds one escaped pair to a shared list. The pairs
 * are then joined with "&", which cannot be confused with data because an "&" inside a key or
 * value is already escaped.
 */
#include "platform/foundation/net/FormEncoding.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/text/PercentEncoding.h"

#include <cctype>
#include <vector>

namespace fnd {

namespace {

bool staysAsIs(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == '?';
}

// The key stays raw until a leaf is reached, so it is escaped once, brackets included; escaping at
// each level would escape the "%" signs again. An empty dictionary or list adds no pair.
void appendPairs(const std::string& key, const Json& value, std::vector<std::string>& pairs) {
    if (value.is_object()) {
        for (const auto& [subKey, subValue] : value.items()) appendPairs(key + "[" + subKey + "]", subValue, pairs);
    } else if (value.is_array()) {
        for (const auto& element : value) appendPairs(key + "[]", element, pairs);
    } else if (value.is_null()) {
        pairs.push_back(formEncodeComponent(key));
    } else {
        pairs.push_back(formEncodeComponent(key) + "=" + formEncodeComponent(parameterText(value)));
    }
}

}  // namespace

std::string formEncodeComponent(std::string_view text) {
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // std::isalnum is undefined for negative values, which a plain char may hold for non-ASCII
        // bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (staysAsIs(byte)) {
            encoded += c;
        } else {
            appendPercentEscape(encoded, byte);
        }
    }
    return encoded;
}

std::string parameterText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_null()) return "";
    return value.dump();
}

std::string formEncode(const Json& parameters) {
    if (!parameters.is_object()) return {};
    std::vector<std::string> pairs;
    for (const auto& [key, value] : parameters.items()) appendPairs(key, value, pairs);
    std::string text;
    for (const auto& pair : pairs) {
        if (!text.empty()) text += '&';
        text += pair;
    }
    return text;
}

}  // namespace fnd
