#include "forum/BBSListSupport.h"

#include "forum/KRTBBsTopicPostDetailViewController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/refresh/RefreshAutoFooter.h"
#include "platform/ui/refresh/ScrollViewRefresh.h"
#include "platform/ui/theme/ThemeBindings.h"
#include "ui/AppRefreshControl.h"
#include "ui/QVTableView.h"

std::shared_ptr<QVTableView> bbsListTable(ui::ViewController& screen, std::function<void()> refresh,
                                          std::function<void()> loadMore) {
    auto table = QVTableView::create(screen.view()->bounds(), ui::TableViewStyle::Plain);
    table->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    ui::bindBackgroundColor(table, "REPORT_TABLEBG");
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    screen.view()->addSubview(table);
    headerRefreshingWithBlock(*table, std::move(refresh));
    footerRefreshingWithBlock(*table, std::move(loadMore));
    return table;
}

void bbsFooterNoMoreData(ui::TableView& table, bool noMore) {
    const auto footer = ui::refreshFooter(table);
    if (!footer) return;
    if (noMore) {
        footer->endRefreshingWithNoMoreData();
    } else {
        footer->resetNoMoreData();
    }
}

void bbsDeselectSoon(ui::TableView& table, const ui::IndexPath& indexPath, const void* owner) {
    const std::weak_ptr<ui::TableView> weakTable = table.sharedAs<ui::TableView>();
    fnd::RunLoop::main().postAfter(
        0.1, [weakTable, indexPath] { if (const auto list = weakTable.lock()) list->deselectRowAtIndexPath(indexPath, true); },
        owner);
}

void bbsOpenTopic(ui::ViewController& screen, std::int64_t tid, std::optional<long> floor) {
    const auto navigation = screen.navigationController();
    if (!navigation) return;
    auto page = ui::ViewController::create<KRTBBsTopicPostDetailViewController>();
    page->setTid(static_cast<long>(tid));
    if (floor) page->setJumpToPosition(*floor);
    navigation->pushViewController(page, true);
}
