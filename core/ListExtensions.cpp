/*
 * Compares, joins and filters JSON arrays by element equality. The comparison and the two filters
 * rest on holds, a linear search, so their cost grows with the product of the two lengths.
 */
#include "core/ListExtensions.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/format/StringWithFormat.h"

#include <algorithm>

namespace {

// A value that is not an array holds nothing, so callers may pass one without a check.
bool holds(const fnd::Json& list, const fnd::Json& element) {
    return list.is_array() && std::find(list.begin(), list.end(), element) != list.end();
}

}  // namespace

std::string string(const fnd::Json& list) {
    std::string text;
    if (!list.is_array()) return text;
    for (const auto& element : list) text += fnd::stringWithFormat("%@,", element);
    // Each element leaves a comma behind it: "1,2," becomes "1,2".
    if (!text.empty()) text.pop_back();
    return text;
}

bool compareIgnoreObjectOrderWithArray(const fnd::Json& list, const fnd::Json& other) {
    const auto within = [](const fnd::Json& from, const fnd::Json& to) {
        return std::all_of(from.begin(), from.end(), [&](const fnd::Json& element) { return holds(to, element); });
    };
    if (!list.is_array() || !other.is_array()) return false;
    // Both directions are needed: [1] lies within [1,2], but not the reverse. [1,1,2] and [1,2]
    // match.
    return within(list, other) && within(other, list);
}

fnd::Json arrayForIntersectionWithOtherArray(const fnd::Json& list, const fnd::Json& other) {
    // An other value that is neither null nor an array passes this test and gives an empty array.
    if (other.is_null() || !list.is_array() || list.empty()) return nullptr;
    fnd::Json result = fnd::Json::array();
    for (const auto& element : list) {
        if (holds(other, element)) result.push_back(element);
    }
    return result;
}

fnd::Json arrayForMinusWithOtherArray(const fnd::Json& list, const fnd::Json& other) {
    if (list.is_null()) return nullptr;
    if (other.is_null() || !list.is_array()) return list;
    fnd::Json result = fnd::Json::array();
    for (const auto& element : list) {
        if (!holds(other, element)) result.push_back(element);
    }
    return result;
}
