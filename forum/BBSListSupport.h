#pragma once

#include "platform/ui/table/IndexPath.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace fnd {
struct Error;
}
namespace ui {
class View;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
class ViewController;
}  // namespace ui
class QVTableView;

// What the forum's lists and screens share: the table of the user's own lists, the footer's end
// state, the delayed deselect, opening a topic, an author's page or the login page, and the
// answer to a failed load (the time-out alert and the retry overlay).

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
// Pushes the author's user page (platform "bbs", not the owner's), opened on its forum tab.
void bbsOpenAuthor(ui::ViewController& screen, const std::string& authorid);
// Pushes the login page with its exit button.
void bbsPushLogin(ui::ViewController& screen);
// The hint over `view` with a main and a smaller text; a tap on it runs `retry` while `owner` lives.
void bbsShowRetryOverlay(const std::shared_ptr<ui::View>& view, const std::string& text, const std::string& subText,
                         std::function<void()> retry, std::weak_ptr<const void> owner);
// A load that failed by a time-out (its code or its texts) shows the "您的网络不给力" alert and,
// when the list is empty, asks `showRetry` for the hint "请求超时" / "点我重新开始加载". Answers
// whether it was a time-out.
bool bbsAnswerTimeOut(const std::optional<fnd::Error>& error, bool listEmpty,
                      const std::function<void(const std::string& text, const std::string& subText)>& showRetry);
