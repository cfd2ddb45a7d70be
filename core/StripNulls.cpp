/*
 * Turns loosely typed JSON into text and clears nulls out of nested JSON in place. stripNullValues
 * picks the list or dictionary routine, and both call back into it for each nested container, so
 * the depth of the recursion follows the nesting of the data.
 */
#include "core/StripNulls.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/json/JsonReading.h"

std::string stripNullWithString(const fnd::Json& value) {
    if (!value.is_string() && !value.is_number() && !value.is_boolean()) return "";
    return fnd::jsonAsText(value).value_or("");
}

namespace {

bool isContainer(const fnd::Json& value) { return value.is_array() || value.is_object(); }

void stripList(fnd::Json& list) {
    // From the last index down, so that removals do not move the indexes still to visit.
    for (std::size_t index = list.size(); index-- > 0;) {
        fnd::Json& element = list[index];
        if (element.is_null()) {
            list.erase(index);
        } else if (isContainer(element)) {
            // A container left empty by this stays in the list: [[null], null] becomes [[]].
            stripNullValues(element);
        }
    }
}

void stripDictionary(fnd::Json& dictionary) {
    for (auto entry = dictionary.begin(); entry != dictionary.end();) {
        if (entry->is_null()) {
            // erase answers the entry after the removed one, so the loop continues without a
            // further step; stepping as well would skip an entry.
            entry = dictionary.erase(entry);
            continue;
        }
        if (isContainer(*entry)) stripNullValues(*entry);
        ++entry;
    }
}

}  // namespace

// A null passed as the container itself matches neither branch and stays null.
void stripNullValues(fnd::Json& container) {
    if (container.is_array()) {
        stripList(container);
    } else if (container.is_object()) {
        stripDictionary(container);
    }
}
