#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

#include <cmath>
#include <concepts>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fnd {

// How one member type of a model is read from and written to JSON; the model mapper
// (ModelMap.h) uses it for every member. Specialise it for further member types.
//
//   static bool read(const Json& value, T& out);  // true and `out` filled, or false
//                                                 // and `out` untouched
//   static Json write(const T& value);            // null means "leave the key out"
//
// `read` is never called with null: null, like an absent key, keeps the default.
template <class T>
struct JsonValue;

template <class T>
concept JsonMappable = requires(const Json& json, T& out, const T& in) {
    { JsonValue<T>::read(json, out) } -> std::same_as<bool>;
    { JsonValue<T>::write(in) } -> std::convertible_to<Json>;
};

namespace detail {

template <class T, class From>
T clampTo(From value) {
    if (std::cmp_less(value, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (std::cmp_greater(value, std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

}  // namespace detail

template <>
struct JsonValue<std::string> {
    static bool read(const Json& value, std::string& out) {
        auto text = jsonAsText(value);
        if (!text) return false;
        out = std::move(*text);
        return true;
    }
    static Json write(const std::string& value) { return value; }
};

template <>
struct JsonValue<bool> {
    static bool read(const Json& value, bool& out) {
        const auto flag = jsonAsBool(value);
        if (!flag) return false;
        out = *flag;
        return true;
    }
    static Json write(bool value) { return value; }
};

template <std::integral T>
struct JsonValue<T> {
    static bool read(const Json& value, T& out) {
        if (value.is_number_unsigned()) {
            out = detail::clampTo<T>(value.get<unsigned long long>());
            return true;
        }
        const auto number = jsonAsLongLong(value);
        if (!number) return false;
        out = detail::clampTo<T>(*number);
        return true;
    }
    static Json write(T value) { return value; }
};

template <std::floating_point T>
struct JsonValue<T> {
    static bool read(const Json& value, T& out) {
        const auto number = jsonAsDouble(value);
        if (!number) return false;
        constexpr T kInfinity = std::numeric_limits<T>::infinity();
        const bool tooLarge = std::fabs(*number) > static_cast<double>(std::numeric_limits<T>::max());
        out = tooLarge ? (*number > 0 ? kInfinity : -kInfinity) : static_cast<T>(*number);
        return true;
    }
    static Json write(T value) { return value; }
};

// Kept raw, whatever kind it is.
template <>
struct JsonValue<Json> {
    static bool read(const Json& value, Json& out) {
        out = value;
        return true;
    }
    static Json write(const Json& value) { return value; }
};

// A list from an array; elements that do not read (null, wrong kind) are left out.
template <JsonMappable T>
struct JsonValue<std::vector<T>> {
    static bool read(const Json& value, std::vector<T>& out) {
        if (!value.is_array()) return false;
        std::vector<T> list;
        list.reserve(value.size());
        for (const auto& element : value) {
            T item{};
            if (!element.is_null() && JsonValue<T>::read(element, item)) list.push_back(std::move(item));
        }
        out = std::move(list);
        return true;
    }
    static Json write(const std::vector<T>& list) {
        Json array = Json::array();
        array.get_ref<Json::array_t&>().reserve(list.size());
        for (const auto& item : list) {
            Json element = JsonValue<T>::write(item);
            if (!element.is_null()) array.push_back(std::move(element));
        }
        return array;
    }
};

// A dictionary from an object; members that do not read are left out.
template <JsonMappable T>
struct JsonValue<std::map<std::string, T>> {
    static bool read(const Json& value, std::map<std::string, T>& out) {
        if (!value.is_object()) return false;
        std::map<std::string, T> dictionary;
        for (const auto& [key, member] : value.items()) {
            T item{};
            if (!member.is_null() && JsonValue<T>::read(member, item)) dictionary.emplace(key, std::move(item));
        }
        out = std::move(dictionary);
        return true;
    }
    static Json write(const std::map<std::string, T>& dictionary) {
        Json object = Json::object();
        for (const auto& [key, item] : dictionary) {
            Json member = JsonValue<T>::write(item);
            if (!member.is_null()) object[key] = std::move(member);
        }
        return object;
    }
};

// Present only when the JSON held a readable value.
template <JsonMappable T>
struct JsonValue<std::optional<T>> {
    static bool read(const Json& value, std::optional<T>& out) {
        T item{};
        if (!JsonValue<T>::read(value, item)) return false;
        out = std::move(item);
        return true;
    }
    static Json write(const std::optional<T>& value) { return value ? JsonValue<T>::write(*value) : Json(); }
};

}  // namespace fnd
