#pragma once

// Typed reading of the store's own JSON files (its description and its kept transactions):
// a field of the wrong type is refused, never converted and never thrown about.

#include <concepts>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/foundation/Json.h"

namespace svc {

// Reads the member `key` of `object` into `out`: an absent member leaves `out` as it is and
// answers true; a member of another type (a number out of the range of T included) answers false.
template <class T>
bool readStoreField(const fnd::Json& object, const char* key, T& out) {
    const auto found = object.find(key);
    if (found == object.end()) return true;
    if constexpr (std::is_same_v<T, std::string>) {
        if (!found->is_string()) return false;
        out = found->template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!found->is_boolean()) return false;
        out = found->template get<bool>();
    } else if constexpr (std::integral<T>) {
        if (found->is_number_unsigned()) {
            const auto value = found->template get<unsigned long long>();
            if (value > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(value);
        } else {
            if (!found->is_number_integer()) return false;
            const auto value = found->template get<long long>();
            if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max()) return false;
            out = static_cast<T>(value);
        }
    } else {
        static_assert(std::is_same_v<T, double>);
        if (!found->is_number()) return false;
        out = found->template get<double>();
    }
    return true;
}

}  // namespace svc
