#pragma once

#include "platform/foundation/JsonFwd.h"

#include <concepts>
#include <memory>

namespace fnd {

// An object that can be kept in a keyed archive. It writes its state into a dictionary of
// property-list values (see PropertyList.h for the value kinds), each field under its own key,
// and its class rebuilds it from such a dictionary:
//
//     class Label : public fnd::Archivable {
//     public:
//         fnd::Json encode() const override { return {{"_title", title}}; }
//         static std::shared_ptr<Label> decode(const fnd::Json& dictionary);  // nullptr when unfit
//         std::string title;
//     };
//
// `decode` is handed a dictionary only; it returns nullptr when the dictionary does not describe
// an object of its class (a missing or wrongly typed field it cannot do without).
class Archivable {
public:
    virtual ~Archivable() = default;
    // A dictionary of property-list values.
    virtual Json encode() const = 0;
};

template <typename T>
concept ArchivableClass = std::derived_from<T, Archivable> && requires(const Json& dictionary) {
    { T::decode(dictionary) } -> std::same_as<std::shared_ptr<T>>;
};

}  // namespace fnd
