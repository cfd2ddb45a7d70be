#pragma once

// The cells of a page's tables. litehtml gives a table one grid cell for every column a cell
// spans and pads every row to the widest, so one cell spanning fifty million columns took
// gigabytes. A cell reads its spans as browsers do, whoever sets them (the page's markup, a
// fragment or a script's setAttribute). Included by the web view's .cpp files only (it brings
// litehtml).
#include <litehtml/litehtml.h>
#include <litehtml/el_td.h>

#include <string>
#include <string_view>

namespace ui {

constexpr int kMaximumColumnSpan = 1000;
constexpr int kMaximumRowSpan = 65534;

// The span a colspan or rowspan `value` gives: a number after blanks (and maybe '+'), read up to
// what follows it, at most `maximum`; 1 for a value that is no number, negative or 0 (litehtml
// has no span to the end of the row group).
int tableSpanOf(std::string_view value, int maximum);

// A td or th element: it keeps its colspan and rowspan attributes as the spans they give.
class PageTableCell : public litehtml::el_td {
public:
    using litehtml::el_td::el_td;

    void set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* value) override;
};

}  // namespace ui
