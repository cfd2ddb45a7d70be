#pragma once

#include "platform/ui/table/IndexPath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace ui {
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class ViewController;
}  // namespace ui
class QVTableView;

// What the user's own forum lists share: their table, the footer's end state, the delayed
// deselect and opening a topic.

// A plain table over the screen's view (resizing with it, background "REPORT_TABLEBG", no
// separators) with the pull-down and load-more blocks, added to the view.
std::shared_ptr<QVTableView> bbsListTable(ui::ViewController& screen, std::function<void()> refresh,
                                          std::function<void()> loadMore);
// The footer into (true) or out of its no-more-data state.
void bbsFooterNoMoreData(ui::TableView& table, bool noMore);
// Deselects the row, animated, 0.1 s later (cancelled with `owner`'s tasks).
void bbsDeselectSoon(ui::TableView& table, const ui::IndexPath& indexPath, const void* owner);
// Pushes the topic page of `tid` on the screen's stack, at `floor` when given.
void bbsOpenTopic(ui::ViewController& screen, std::int64_t tid, std::optional<long> floor = std::nullopt);
