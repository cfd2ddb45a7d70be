#pragma once

// The grids of a page's tables. litehtml lays a table out on a grid of its rows by its widest
// row (a grid cell for every column a cell spans, every row padded to the widest; about 64 bytes
// a grid cell), and finds where each cell goes by walking every row above it. A table of more
// than kMaximumTableRows rows, or whose grid would hold more than kMaximumTableGridCells cells,
// is laid out as blocks instead: the table, its row groups, rows, cells, captions and columns one
// under the other, with all their text. A table is measured whenever its styles are worked out
// and before litehtml builds its grid, whether it is a table by its tag or by `display: table`,
// and whoever made it (the page's markup, a fragment, a script, litehtml's own anonymous tables).
// Included by the web view's .cpp files only (it brings litehtml).
#include <litehtml/litehtml.h>

#include <cstddef>

namespace ui {

constexpr std::size_t kMaximumTableRows = 10'000;
constexpr std::size_t kMaximumTableGridCells = std::size_t{1} << 20;

struct TableGridLimits {
    std::size_t rows = kMaximumTableRows;
    std::size_t cells = kMaximumTableGridCells;
};

// Whether the grid litehtml would build for `table` (an element displayed as a table) keeps
// within `limits`.
bool tableGridWithinLimits(const litehtml::element& table, const TableGridLimits& limits = {});

// When `element` is displayed as a table whose grid would pass `limits`, lays it and its parts
// out as blocks; true when it did.
bool layOutLargeTableAsBlocks(litehtml::element& element, const TableGridLimits& limits = {});

}  // namespace ui
