#include "platform/ui/web/PageTableGrids.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ui {

namespace {

bool isTable(litehtml::style_display display) {
    return display == litehtml::display_table || display == litehtml::display_inline_table;
}

// The parts litehtml walks into to find a table's rows, and a row's cells.
bool isRowGroup(litehtml::style_display display) {
    return display == litehtml::display_table_row_group || display == litehtml::display_table_header_group ||
           display == litehtml::display_table_footer_group;
}

bool isTablePart(litehtml::style_display display) {
    switch (display) {
        case litehtml::display_table_caption:
        case litehtml::display_table_cell:
        case litehtml::display_table_column:
        case litehtml::display_table_column_group:
        case litehtml::display_table_footer_group:
        case litehtml::display_table_header_group:
        case litehtml::display_table_row:
        case litehtml::display_table_row_group:
            return true;
        default:
            return false;
    }
}

// What litehtml keeps to itself: how an element is displayed, and a table's grid.
struct TableLayoutAccess : litehtml::html_tag {
    static void setDisplay(litehtml::html_tag& tag, litehtml::style_display display) {
        tag.*(&TableLayoutAccess::m_display) = display;
    }
    static void forgetGrid(litehtml::html_tag& tag) { (tag.*(&TableLayoutAccess::m_grid)).reset(); }
};

// The children of `parent` that litehtml takes for `wanted` parts, in document order, walking
// into the row groups among them (as its table iterators do: a group is walked into when it has
// children). Stops when `visit` answers false.
template <typename Wanted, typename Visit>
void forEachTablePart(const litehtml::element& parent, const Wanted& wanted, const Visit& visit) {
    std::vector<litehtml::element::ptr> pending;
    const auto pushChildrenOf = [&pending](const litehtml::element& element) {
        for (std::size_t i = element.get_children_count(); i > 0; --i) pending.push_back(element.get_child(static_cast<int>(i - 1)));
    };
    pushChildrenOf(parent);
    while (!pending.empty()) {
        const auto child = std::move(pending.back());
        pending.pop_back();
        if (child->get_children_count() > 0 && isRowGroup(child->get_display())) {
            pushChildrenOf(*child);
        } else if (wanted(child->get_display()) && !visit(*child)) {
            return;
        }
    }
}

// A span as litehtml reads it (a number after blanks, with its sign), past `ceiling` held at it.
long long spanOf(const litehtml::element& cell, const char* name, long long ceiling) {
    const char* value = cell.get_attr(name, "1");
    const long long span = std::strtoll(value ? value : "1", nullptr, 10);
    return std::min(span, ceiling);
}

}  // namespace

bool tableGridWithinLimits(const litehtml::element& table, const TableGridLimits& limits) {
    const long long ceiling = static_cast<long long>(limits.cells) + 1;
    const auto isRow = [](litehtml::style_display display) { return display == litehtml::display_table_row; };
    const auto isCell = [](litehtml::style_display display) { return display == litehtml::display_table_cell; };
    std::size_t rows = 0;
    std::size_t widest = 0;
    // For each column where a cell spanning rows down starts, the row below its last: litehtml
    // looks there before it places each cell of a row, and steps past the columns spanned from above.
    std::vector<std::size_t> spannedUntil;
    bool within = true;
    forEachTablePart(table, isRow, [&](const litehtml::element& row) {
        const std::size_t rowIndex = rows++;
        within = rows <= limits.rows && widest * rows <= limits.cells;
        std::size_t column = 0;
        forEachTablePart(row, isCell, [&](const litehtml::element& cell) {
            if (!within) return false;
            while (column < spannedUntil.size() && spannedUntil[column] > rowIndex) ++column;
            const long long rowSpan = spanOf(cell, "rowspan", ceiling);
            if (rowSpan > 1) {
                if (column >= spannedUntil.size()) spannedUntil.resize(column + 1, 0);
                spannedUntil[column] = std::max(spannedUntil[column], rowIndex + static_cast<std::size_t>(rowSpan));
            }
            column += static_cast<std::size_t>(std::max(1LL, spanOf(cell, "colspan", ceiling)));
            widest = std::max(widest, column);
            within = widest * rows <= limits.cells;
            return within;
        });
        return within;
    });
    return within;
}

bool layOutLargeTableAsBlocks(litehtml::element& element, const TableGridLimits& limits) {
    auto* table = dynamic_cast<litehtml::html_tag*>(&element);
    if (!table || !isTable(table->get_display()) || tableGridWithinLimits(*table, limits)) return false;
    TableLayoutAccess::setDisplay(*table, table->get_display() == litehtml::display_inline_table ? litehtml::display_inline_block
                                                                                                  : litehtml::display_block);
    TableLayoutAccess::forgetGrid(*table);
    // The table's parts, down to its cells (what a cell holds is laid out as it is).
    std::vector<litehtml::element::ptr> pending;
    for (std::size_t i = 0; i < table->get_children_count(); ++i) pending.push_back(table->get_child(static_cast<int>(i)));
    while (!pending.empty()) {
        const auto part = std::move(pending.back());
        pending.pop_back();
        auto* tag = dynamic_cast<litehtml::html_tag*>(part.get());
        if (!tag || !isTablePart(tag->get_display())) continue;
        const bool holdsParts = tag->get_display() != litehtml::display_table_cell && tag->get_display() != litehtml::display_table_caption;
        TableLayoutAccess::setDisplay(*tag, litehtml::display_block);
        if (!holdsParts) continue;
        for (std::size_t i = 0; i < tag->get_children_count(); ++i) pending.push_back(tag->get_child(static_cast<int>(i)));
    }
    return true;
}

}  // namespace ui
