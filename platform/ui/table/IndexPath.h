#pragma once

#include <compare>
#include <string>

namespace ui {

// A row (table) or item (collection) in a section. Ordered by section, then row.
struct IndexPath {
    long section = 0;
    long row = 0;

    static IndexPath forRow(long row, long section) { return {section, row}; }
    static IndexPath forItem(long item, long section) { return {section, item}; }
    long item() const { return row; }

    auto operator<=>(const IndexPath&) const = default;
    bool operator==(const IndexPath&) const = default;
    // "{section, row}".
    std::string description() const {
        std::string text = "{";
        text += std::to_string(section);
        text += ", ";
        text += std::to_string(row);
        text += "}";
        return text;
    }
};

}  // namespace ui
