/*
 * Keeps header fields in a plain list searched from the front, so order, spelling and repeated
 * names survive. Lookups compare names without case, and repeats are merged only when a joined
 * value or the dictionary is asked for.
 */
#include "platform/foundation/net/HttpHeaders.h"

#include "platform/foundation/Json.h"

#include <algorithm>
#include <cctype>

namespace fnd {

bool HttpHeaders::sameName(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal is given no end for the second range and
    // would read past a shorter name.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The first matching field keeps its place and spelling and takes the new value; later matches are
// removed. Setting "accept" over an existing "Accept" leaves the name "Accept".
void HttpHeaders::set(std::string_view name, std::string_view value) {
    auto it = std::find_if(fields_.begin(), fields_.end(), [&](const Field& f) { return sameName(f.first, name); });
    if (it == fields_.end()) {
        fields_.emplace_back(std::string(name), std::string(value));
        return;
    }
    it->second = std::string(value);
    fields_.erase(std::remove_if(std::next(it), fields_.end(), [&](const Field& f) { return sameName(f.first, name); }),
                  fields_.end());
}

void HttpHeaders::add(std::string_view name, std::string_view value) {
    fields_.emplace_back(std::string(name), std::string(value));
}

void HttpHeaders::remove(std::string_view name) {
    fields_.erase(std::remove_if(fields_.begin(), fields_.end(), [&](const Field& f) { return sameName(f.first, name); }),
                  fields_.end());
}

bool HttpHeaders::has(std::string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(), [&](const Field& f) { return sameName(f.first, name); });
}

std::optional<std::string> HttpHeaders::value(std::string_view name) const {
    // Stays unset until a match is found, so an absent field gives none while a field with an
    // empty value gives an empty string. Values "a" and "b" give "a, b".
    std::optional<std::string> joined;
    for (const auto& [fieldName, fieldValue] : fields_) {
        if (!sameName(fieldName, name)) continue;
        if (joined) {
            *joined += ", ";
            *joined += fieldValue;
        } else {
            joined = fieldValue;
        }
    }
    return joined;
}

std::vector<std::string> HttpHeaders::values(std::string_view name) const {
    std::vector<std::string> result;
    for (const auto& [fieldName, fieldValue] : fields_)
        if (sameName(fieldName, name)) result.push_back(fieldValue);
    return result;
}

Json HttpHeaders::toJson() const {
    Json dictionary = Json::object();
    for (const auto& [fieldName, fieldValue] : fields_) {
        bool seen = false;
        // Dictionary keys are case-sensitive, so a direct lookup would miss other spellings.
        // "Accept: a" followed by "accept: b" must end as one "Accept" entry holding "a, b".
        for (auto& [key, existing] : dictionary.items()) {
            if (!sameName(key, fieldName)) continue;
            existing = existing.get<std::string>() + ", " + fieldValue;
            seen = true;
            break;
        }
        if (!seen) dictionary[fieldName] = fieldValue;
    }
    return dictionary;
}

}  // namespace fnd
