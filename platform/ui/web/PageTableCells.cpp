/*
 * Turns colspan and rowspan values into plain decimal numbers from 1 to their limit before the
 * base class gets them, and passes other attributes on unchanged.
 */
#include "platform/ui/web/PageTableCells.h"

#include <strings.h>

namespace ui {

int tableSpanOf(std::string_view value, int maximum) {
    std::size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\f' || value[i] == '\r'))
        ++i;
    if (i < value.size() && value[i] == '+') ++i;
    long long span = 0;
    const std::size_t digits = i;
    // Digits past the maximum only keep it there, however many follow.
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        // Growth stops once past the maximum, so the sum can't overflow: with 1000, "50000000"
        // stops at 5000 and gives 1000.
        if (span <= maximum) span = span * 10 + (value[i] - '0');
    }
    // "-3" stops at its sign with no digit read.
    if (i == digits || span == 0) return 1;
    return span > maximum ? maximum : static_cast<int>(span);
}

void PageTableCell::set_attr(const litehtml::tchar_t* name, const litehtml::tchar_t* value) {
    // A null value must not reach tableSpanOf, whose string_view would read through it.
    if (name && value && strcasecmp(name, "colspan") == 0) {
        el_td::set_attr(name, std::to_string(tableSpanOf(value, kMaximumColumnSpan)).c_str());
    } else if (name && value && strcasecmp(name, "rowspan") == 0) {
        el_td::set_attr(name, std::to_string(tableSpanOf(value, kMaximumRowSpan)).c_str());
    } else {
        el_td::set_attr(name, value);
    }
}

}  // namespace ui
