#pragma once

#include "platform/foundation/JsonFwd.h"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace fnd {

// One argument of fnd::stringWithFormat, kept with its kind so that every
// specifier can convert it safely. Texts are viewed, not copied: an argument lives
// only for the call.
class FormatArg {
public:
    struct Null {};
    struct Pointer {
        const void* address;
    };
    using Value = std::variant<Null, long long, unsigned long long, double, bool, std::string_view, std::string,
                               const Json*, Pointer>;

    FormatArg(std::nullptr_t) : value_(Null{}) {}
    FormatArg(bool flag) : value_(flag) {}
    FormatArg(const char* text) : value_(text ? Value(std::string_view(text)) : Value(Null{})) {}
    FormatArg(char* text) : FormatArg(static_cast<const char*>(text)) {}
    FormatArg(std::string_view text) : value_(text) {}
    FormatArg(const std::string& text) : value_(std::string_view(text)) {}
    // Only a Json itself: nothing is converted to a temporary Json here.
    template <class J>
        requires std::same_as<J, Json>
    FormatArg(const J& json) : value_(&json) {}

    template <class T>
        requires(std::integral<T> && !std::same_as<T, bool>)
    FormatArg(T number) : value_(widened(number)) {}

    template <std::floating_point T>
    FormatArg(T number) : value_(static_cast<double>(number)) {}

    template <class T>
        requires std::is_enum_v<T>
    FormatArg(T value) : FormatArg(static_cast<std::underlying_type_t<T>>(value)) {}

    // Any other pointer prints its address ("%p", "%@").
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    FormatArg(T* address) : value_(address ? Value(Pointer{address}) : Value(Null{})) {}

    // Objects that describe themselves print their description with "%@".
    template <class T>
        requires requires(const T& object) {
            { object.description() } -> std::convertible_to<std::string>;
        }
    FormatArg(const T& object) : value_(std::string(object.description())) {}

    const Value& value() const { return value_; }

private:
    template <std::integral T>
    static Value widened(T number) {
        if constexpr (std::is_signed_v<T>) {
            return Value(std::in_place_type<long long>, number);
        } else {
            return Value(std::in_place_type<unsigned long long>, number);
        }
    }

    Value value_;
};

}  // namespace fnd
