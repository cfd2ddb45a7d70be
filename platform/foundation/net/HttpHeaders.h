#pragma once

#include "platform/foundation/JsonFwd.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fnd {

// HTTP header fields: names compare without regard to case, the first spelling of a
// name is kept, and fields keep the order they were added in.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces every field of that name by one field.
    void set(std::string_view name, std::string_view value);
    // Adds a field, keeping earlier ones of the same name (Set-Cookie, repeated headers).
    void add(std::string_view name, std::string_view value);
    void remove(std::string_view name);
    bool has(std::string_view name) const;
    // The value of a field; repeated fields are joined with ", " as the platform does.
    std::optional<std::string> value(std::string_view name) const;
    // Every value of a field, in order.
    std::vector<std::string> values(std::string_view name) const;

    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    std::size_t size() const { return fields_.size(); }
    // A dictionary of name to (joined) value, names in their first spelling.
    Json toJson() const;

    static bool sameName(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields_;
};

}  // namespace fnd
